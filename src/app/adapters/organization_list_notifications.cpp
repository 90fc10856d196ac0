#include "app/adapters/organization_list_notifications.h"

#include "navigation/holders/organization_list.h"

#include <algorithm>

OrganizationListNotifications::OrganizationListNotifications(std::shared_ptr<OrganizationList> organizations)
    : m_organizations(std::move(organizations))
{
}

bool OrganizationListNotifications::hasOrganization(qint64 id) const
{
    const QList<OrganizationRow> rows = m_organizations->organizations();
    return std::any_of(rows.cbegin(), rows.cend(), [id](const OrganizationRow& row) { return row.id == id; });
}

QCoro::Task<void> OrganizationListNotifications::selectOrganization(qint64 id)
{
    auto organizations = m_organizations;
    co_await organizations->selectOrganization(id);
}
