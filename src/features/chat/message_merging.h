#pragma once

#include "core/errors/state_error.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/messages/entities/messages_response_entity.h"

#include <QList>
#include <optional>

// How pages and events join the loaded messages: an id already loaded is
// never added again.
namespace message_merging {

// The loaded messages and those arriving, each id once, in id order.
QList<MessageEntity> mergeInIdOrder(const QList<MessageEntity>& loaded, const QList<MessageEntity>& arriving);
// An older page before the loaded messages, without ids already loaded.
QList<MessageEntity> prependOlder(const QList<MessageEntity>& older, const QList<MessageEntity>& loaded);
// The newest page, fetched again after events may have been lost, laid over
// the loaded messages: from the page's oldest id on, the page is the truth
// (edits taken, deletions gone, missed messages added); older loaded ones
// stay. A page that reaches the conversation's oldest message, or does not
// reach back to the loaded messages, replaces them all (what lies between
// would otherwise be a silent hole).
QList<MessageEntity> resyncNewest(const QList<MessageEntity>& loaded, const QList<MessageEntity>& newestPage,
                                  bool pageReachesOldest);
// The first page's size: 25, or the unread run plus `extra` read messages before it.
qint64 firstPageSize(std::optional<qint64> unreadCount, qint64 extra);
// The newest page fetched after an outage: every message held (at least 100,
// at most 1,000), so edits, reactions and deletions missed meanwhile show on
// older held messages too.
qint64 outagePageSize(qsizetype held);

// An older page applied to a conversation's state. An empty page is the top
// only when the server says so (no further request at the top then); an
// empty page that is not the oldest is an error.
template <typename State>
void applyOlderPage(State& state, const MessagesResponseEntity& reply)
{
    if (reply.messages.isEmpty()) {
        if (!reply.foundOldest)
            throw StateError(QStringLiteral("The older page is empty"));
        state.isAllMessagesLoaded = true;
        return;
    }
    state.lastMessageId = reply.messages.constFirst().id;
    state.messages = prependOlder(reply.messages, state.messages);
    state.isAllMessagesLoaded = reply.foundOldest;
}

// The newest page fetched again, applied to a conversation's state.
template <typename State>
void applyNewestPage(State& state, const MessagesResponseEntity& reply)
{
    state.messages = resyncNewest(state.messages, reply.messages, reply.foundOldest);
    if (!state.messages.isEmpty())
        state.lastMessageId = state.messages.constFirst().id;
    if (reply.foundOldest)
        state.isAllMessagesLoaded = true;
}

} // namespace message_merging
