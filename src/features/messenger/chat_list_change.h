#pragma once

#include <QList>
#include <QtGlobal>

// What the last state change did to the chat rows, for the list models: a
// real-time event names the chats it changed, added, moved or removed, so a
// model rebuilds those rows only; any other change may touch every row.
struct ChatListChange {
    bool whole = true;
    QList<qint64> chatIds;

    static ChatListChange everything() { return {}; }
    static ChatListChange of(QList<qint64> chatIds) { return {false, std::move(chatIds)}; }
};
