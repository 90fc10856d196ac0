#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/chats/entities/chat_entity.h"

#include <QList>
#include <QString>
#include <optional>

// What the conversation opener uses of the messenger holder (MessengerCubit)
// on the wide layout, where conversations open in the messenger's pane.
class MessengerChats {
public:
    virtual ~MessengerChats() = default;

    // The chat list of the selected organization, in its order.
    virtual QList<ChatEntity> chats() const = 0;
    // Shows the chat's conversation, on the topic when one is given.
    virtual void selectChat(const ChatEntity& chat, const std::optional<QString>& selectedTopic) = 0;
    // Shows the conversation of these users, without a chat id.
    virtual void createEmptyChat(const OrderedIdSet& userIds) = 0;
};
