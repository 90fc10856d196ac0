#pragma once

#include "domain/messages/entities/message_entity.h"
#include "domain/messages/entities/message_narrow_entity.h"
#include "domain/messages/entities/send_message_request_entity.h"
#include "features/chat/chat_common_state.h"

#include <QList>
#include <QString>
#include <functional>

// What sets one kind of conversation (direct or channel) apart, handed to
// the conversation core by its holder. Each piece reads the holder's state
// as it is when called.
struct ConversationKind {
    // Names the holder to the debug hook.
    QString where;
    // Whether a conversation is open, so that its pages can be asked.
    std::function<bool()> isOpen;
    // The open conversation's narrow; throws StateError when there is none.
    std::function<QList<MessageNarrowEntity>()> narrow;
    // Where the unread catch-up puts its filter: before the place's terms
    // (a channel) or after them (a direct conversation).
    bool unreadFilterFirst = false;
    // Whether a message belongs to the open conversation, by ids: the
    // recipients' user ids, or the channel's id and the topic.
    std::function<bool(const MessageEntity&)> belongsHere;
    // Whether a send to that place shows in the open conversation.
    std::function<bool(const SendMessageRequestEntity&)> showsSend;
    // The member ids in the order that ranks mention suggestions.
    std::function<QList<qint64>()> mentionMembers;
    // A channel message drops lines of the text equal to one of its
    // attachment lines; a direct message's text is only trimmed.
    bool sendDropsAttachmentLines = false;
};

// How the core reads the shared part of the holder's state and changes it
// (the holder emits its whole state after each change).
struct ConversationStateAccess {
    std::function<const ChatCommonState&()> read;
    std::function<void(const std::function<void(ChatCommonState&)>&)> update;
};
