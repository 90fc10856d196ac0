#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/auth/entities/external_authentication_method_entity.h"

// The external sign-in methods of the server settings, one button each,
// keyed by the method's name.
class ExternalMethodListModel : public DiffingListModel<ExternalAuthenticationMethodEntity, QString> {
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, DisplayNameRole, DisplayIconRole, LoginUrlRole, SignupUrlRole };
    Q_ENUM(Role)

    explicit ExternalMethodListModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const ExternalAuthenticationMethodEntity& method) const override { return method.name; }
    QVariant roleData(const ExternalAuthenticationMethodEntity& method, int role) const override;
};
