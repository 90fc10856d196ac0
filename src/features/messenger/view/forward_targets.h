#pragma once

#include "domain/chats/entities/chat_entity.h"
#include "domain/messages/entities/message_entity.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class MessagesCubit;
struct MessengerState;

// What the forward dialog lists per folder tab and which messages a chosen
// target receives.
class ForwardTargets {
public:
    // Tab 0, or one out of range: every chat; otherwise the chats of that
    // folder, in the chat list's order.
    static QList<ChatEntity> folderChats(const MessengerState& state, int tabIndex);
    // The selected tab after the folders changed: 0 once it is out of range.
    static int tabAfterFoldersChange(int tabIndex, qsizetype folderCount);
    // The selected messages fetched again by their ids (one request), else
    // the menu's message by its id, else none. Failures reach the caller.
    // The messages holder is the app-wide one: it outlives the fetch.
    static QCoro::Task<QList<MessageEntity>> collectMessages(MessagesCubit* messages,
                                                             QList<MessageEntity> selected,
                                                             std::optional<qint64> menuMessageId);
};
