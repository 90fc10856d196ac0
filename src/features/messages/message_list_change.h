#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>
#include <optional>

// How a conversation's loaded messages (oldest first) became the next list,
// in the shapes a holder's update takes: messages kept at both ends by id,
// one stretch between them removed or inserted (a new message, an older
// page, a deletion), and the kept messages that may differ (a reaction, a
// read flag, an edit). Kept messages are compared by their shared text and
// list data, which a holder's copy of its list keeps: an untouched message
// costs a few pointer comparisons, so a list of thousands is scanned in
// microseconds.
struct MessageListChange {
    // Messages kept at the oldest and at the newest end.
    qsizetype head = 0;
    qsizetype tail = 0;
    // The stretch between them: at most one of the two is non-zero.
    qsizetype removed = 0;
    qsizetype inserted = 0;
    // Indexes in the next list of kept messages that may differ, ascending.
    QList<qsizetype> touched;

    // Nothing in common at the ends, a stretch both removed and inserted
    // into, or more than `maxTouched` kept messages touched: no such change.
    static std::optional<MessageListChange> between(const QList<MessageEntity>& before,
                                                    const QList<MessageEntity>& after, qsizetype maxTouched);
    // Equal in every field without comparing texts: each text and list is
    // the same shared data (or both absent). False says only "may differ".
    static bool sharesEverything(const MessageEntity& a, const MessageEntity& b);
};
