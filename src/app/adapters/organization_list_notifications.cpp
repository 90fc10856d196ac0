/*
 * Answers notification questions from two holders: the list says which organizations exist, the
 * hub which of them have a connection.
 */
#include "app/adapters/organization_list_notifications.h"

#include "navigation/holders/organization_list.h"
#include "services/real_time/multi_polling_service.h"

#include <algorithm>

OrganizationListNotifications::OrganizationListNotifications(std::shared_ptr<OrganizationList> organizations,
                                                             std::shared_ptr<MultiPollingService> hub)
    : m_organizations(std::move(organizations)), m_hub(std::move(hub))
{
}

bool OrganizationListNotifications::isSignedIn(qint64 id) const
{
    // A listed organization without a hub or connection counts as signed out.
    return hasOrganization(id) && m_hub && m_hub->connection(id) != nullptr;
}

bool OrganizationListNotifications::hasOrganization(qint64 id) const
{
    const QList<OrganizationRow> rows = m_organizations->organizations();
    return std::any_of(rows.cbegin(), rows.cend(), [id](const OrganizationRow& row) { return row.id == id; });
}

QCoro::Task<void> OrganizationListNotifications::selectOrganization(qint64 id)
{
    // The copy lives in the coroutine frame, so the list survives the wait even if this adapter is
    // destroyed.
    auto organizations = m_organizations;
    co_await organizations->selectOrganization(id);
}
