#pragma once

#include <QHash>
#include <QSet>

// What the notifications holder remembers, per organization id (user and
// chat ids are per server): the own user's id as the profile loaded it, and
// the muted chats of that organization's chat list.
struct NotificationsState {
    QHash<qint64, qint64> ownUserIds;
    QHash<qint64, QSet<qint64>> mutedChatsIds;

    bool operator==(const NotificationsState&) const = default;
};
