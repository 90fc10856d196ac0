#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/users/entities/user_entity.h"

// The rows of the mention popup, in the holder's filtered order.
class MentionListModel : public DiffingListModel<UserEntity, qint64> {
    Q_OBJECT
public:
    enum Role { UserIdRole = Qt::UserRole + 1, FullNameRole, AvatarUrlRole, EmailRole };
    Q_ENUM(Role)

    using DiffingListModel::DiffingListModel;

    QHash<int, QByteArray> roleNames() const override;
    // The full name of a row; "" outside the rows.
    Q_INVOKABLE QString fullNameAt(int row) const;

protected:
    qint64 keyOf(const UserEntity& row) const override { return row.userId; }
    QVariant roleData(const UserEntity& row, int role) const override;
};
