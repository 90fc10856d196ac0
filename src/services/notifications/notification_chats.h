#pragma once

#include "domain/chats/entities/chat_entity.h"
#include "domain/messages/entities/message_entity.h"

#include <QList>
#include <QString>
#include <optional>

class CubitBase;

// What notifications use of the messenger holder: its chat list (for the
// muted chats, and to find a clicked message's chat) and the selection.
class NotificationChats {
public:
    virtual ~NotificationChats() = default;

    // The chat list of the selected organization, in its order.
    virtual QList<ChatEntity> chats() const = 0;
    // Brings the chat list to the selected organization: one that held
    // another organization's chats is reset first.
    virtual void loadChatList() = 0;
    virtual void selectChat(const ChatEntity& chat, const std::optional<QString>& selectedTopic) = 0;
    // Builds the chat from the message when the list lacks it, then selects it.
    virtual void openChatFromMessage(const MessageEntity& message) = 0;
    // Announces every new state of the chat list.
    virtual CubitBase* stateNotifier() = 0;
};
