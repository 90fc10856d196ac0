#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/organizations/entities/organization_entity.h"
#include "domain/users/entities/user_entity.h"

#include <QList>
#include <map>
#include <optional>

// The organization list as the screens show it. The unread ids of each
// organization live in `unreadMessages`, by organization id, because every
// write to the organizations table delivers fresh rows; each row's own
// `unreadMessages` is filled from it, so both always agree.
struct OrganizationsState {
    QList<OrganizationEntity> organizations;
    std::optional<qint64> selectedOrganizationId;
    // The signed-in user of the organization `selfUserOrganizationId`.
    std::optional<UserEntity> selfUser;
    std::optional<qint64> selfUserOrganizationId;
    std::map<qint64, OrderedIdSet> unreadMessages;

    // The stored organization with that id; none when it is not listed.
    const OrganizationEntity* organization(qint64 id) const;
    qsizetype unreadCount(qint64 id) const;

    bool operator==(const OrganizationsState&) const = default;
};
