#pragma once

#include <QHash>
#include <QtGlobal>

// One shown notification: message ids are per server, so the organization is
// part of the key.
struct NotificationKey {
    qint64 organizationId = -1;
    qint64 messageId = -1;

    bool operator==(const NotificationKey&) const = default;
};

inline size_t qHash(const NotificationKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.organizationId, key.messageId);
}
