#pragma once

#include "core/utils/ordered_id_set.h"

#include <QString>
#include <optional>

// One added organization (chat server). `id` is its identity everywhere in
// the program; `baseUrl` has no trailing "/". The unread set is a value here:
// the organizations state holder writes a changed set back explicitly.
struct OrganizationEntity {
    qint64 id = 0;
    QString name;
    QString icon;
    QString baseUrl;
    OrderedIdSet unreadMessages;
    std::optional<QString> meetingUrl;
    std::optional<qint64> maxStreamNameLength;
    std::optional<qint64> maxStreamDescriptionLength;

    // The icon as an address: an absolute http(s) icon as it is, anything
    // else (a server-relative path) behind the base URL.
    QString imageUrl() const;

    bool operator==(const OrganizationEntity&) const = default;
};
