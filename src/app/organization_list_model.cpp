/*
 * Turns the holder's organization rows and the selected id into list rows for QML. Each show()
 * builds the complete new list, then either updates the rows in place or hands the list to the
 * base model for a diff, depending on whether the ids still line up. Count notifications follow
 * from the base model's own signals.
 */
#include "app/organization_list_model.h"

#include <algorithm>

OrganizationListModel::OrganizationListModel(QObject* parent) : DiffingListModel(parent)
{
    // The count property has its own notify signal, so bindings to it refresh only through these
    // relays. Changes within a row do not pass here.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &OrganizationListModel::organizationCountChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &OrganizationListModel::organizationCountChanged);
}

QHash<int, QByteArray> OrganizationListModel::roleNames() const
{
    return {{IdRole, "organizationId"},
            {NameRole, "name"},
            {BaseUrlRole, "baseUrl"},
            {ImageUrlRole, "imageUrl"},
            {UnreadCountRole, "unreadCount"},
            {SelectedRole, "selected"}};
}

void OrganizationListModel::show(const QList<OrganizationRow>& rows, std::optional<qint64> selectedId)
{
    QList<ShownOrganization> shown;
    shown.reserve(rows.size());
    // An empty selection equals no id, so no row is marked. With 7 selected, rows 5 and 7 get
    // false and true.
    for (const OrganizationRow& row : rows)
        shown.append({row, selectedId == row.id});
    // An unread count or the selection changes far more often than the
    // organizations themselves: rows that stay in place are told their
    // changed roles, with no diff of the list on every event.
    const auto sameOrganization = [](const ShownOrganization& a, const ShownOrganization& b) {
        return a.organization.id == b.organization.id;
    };
    // Length and order count as well: going from 5, 7 to 7, 5 or to 5 alone fails the test and
    // takes the diff below. Two empty lists match.
    if (std::equal(shown.cbegin(), shown.cend(), this->rows().cbegin(), this->rows().cend(), sameOrganization)) {
        replaceRange(0, shown.size(), shown);
        return;
    }
    setRows(shown);
}

QVariant OrganizationListModel::roleData(const ShownOrganization& row, int role) const
{
    switch (role) {
    case IdRole: return row.organization.id;
    case NameRole: return row.organization.name;
    case BaseUrlRole: return row.organization.baseUrl;
    case ImageUrlRole: return row.organization.imageUrl;
    case UnreadCountRole: return int(row.organization.unreadCount);
    case SelectedRole: return row.selected;
    default: return {};
    }
}
