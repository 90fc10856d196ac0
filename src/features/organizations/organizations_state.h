#pragma once

#include "domain/organizations/entities/organization_entity.h"
#include "domain/users/entities/user_entity.h"

#include <QList>
#include <map>
#include <optional>

// The organization list as the screens show it. Each organization's unread
// count lives in `unreadCounts`, by organization id, beside the rows: every
// write to the organizations table delivers fresh rows, and a count must
// outlive them. An organization without a live queue has none.
struct OrganizationsState {
    QList<OrganizationEntity> organizations;
    std::optional<qint64> selectedOrganizationId;
    // The signed-in user of the organization `selfUserOrganizationId`.
    std::optional<UserEntity> selfUser;
    std::optional<qint64> selfUserOrganizationId;
    std::map<qint64, qsizetype> unreadCounts;

    // The stored organization with that id; none when it is not listed.
    const OrganizationEntity* organization(qint64 id) const;
    qsizetype unreadCount(qint64 id) const;

    bool operator==(const OrganizationsState&) const = default;
};
