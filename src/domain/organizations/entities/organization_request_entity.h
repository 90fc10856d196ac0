#pragma once

#include "core/utils/ordered_id_set.h"

#include <QString>

// An organization to add (or to refresh when its base URL is stored already).
struct OrganizationRequestEntity {
    QString name;
    QString icon;
    QString baseUrl;
    OrderedIdSet unreadMessages;

    bool operator==(const OrganizationRequestEntity&) const = default;
};
