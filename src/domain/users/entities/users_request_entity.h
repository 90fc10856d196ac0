#pragma once

#include <QList>
#include <optional>

// Which users to fetch: these ids, or all users when absent.
struct UsersRequestEntity {
    std::optional<QList<qint64>> userIds;
};
