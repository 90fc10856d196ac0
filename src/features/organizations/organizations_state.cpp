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
    const auto it = unreadMessages.find(id);
    return it == unreadMessages.end() ? 0 : it->second.size();
}
