#pragma once

#include "navigation/holders/organization_list.h"
#include "core/models/diffing_list_model.h"


// One organization as the app bar and the drawer show it.
struct ShownOrganization {
    OrganizationRow organization;
    bool selected = false;

    bool operator==(const ShownOrganization&) const = default;
};

// The organizations of the app bar and the drawer, in the holder's order,
// one row per organization keyed by its id: an unread count or a selection
// change touches only the rows it concerns.
class OrganizationListModel : public DiffingListModel<ShownOrganization> {
    Q_OBJECT
    // The base's count sits behind a template the QML tools cannot read.
    Q_PROPERTY(int count READ count NOTIFY organizationCountChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, BaseUrlRole, ImageUrlRole, UnreadCountRole, SelectedRole };
    Q_ENUM(Role)

    explicit OrganizationListModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    // The holder's rows, with the selected one marked.
    void show(const QList<OrganizationRow>& rows, std::optional<qint64> selectedId);

Q_SIGNALS:
    void organizationCountChanged();

protected:
    qint64 keyOf(const ShownOrganization& row) const override { return row.organization.id; }
    QVariant roleData(const ShownOrganization& row, int role) const override;
};
