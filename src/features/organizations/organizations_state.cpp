#include "features/organizations/organizations_state.h"

const OrganizationEntity* OrganizationsState::organization(qint64 id) const
{
    for (const OrganizationEntity& organization : organizations) {
        if (organization.id == id)
            return &organization;
    }
    return nullptr;
}

qsizetype OrganizationsState::unreadCount(qint64 id) const
{
    const auto it = unreadCounts.find(id);
    return it == unreadCounts.end() ? 0 : it->second;
}
