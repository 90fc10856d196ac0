#pragma once

#include "core/enums/chat_type.h"
#include "core/utils/ordered_id_set.h"
#include "domain/channels/entities/topic_entity.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct MessageEntity;

// One row of the chat list: a channel, a direct chat or a group chat with
// the preview of its newest loaded message and its unread message ids.
// Copies are independent values: code that changes a row's unread set writes
// the new row back.
struct ChatEntity {
    qint64 chatId = 0;  // the message's recipient id; the row's key
    ChatType type = ChatType::channel;
    QString displayTitle;
    std::optional<QString> avatarUrl;  // direct chats only
    qint64 lastMessageId = 0;
    QString lastMessagePreview;
    QString lastMessageSenderName;
    QDateTime lastMessageDate;
    OrderedIdSet unreadMessages;
    bool isPinned = false;
    bool isMuted = false;
    std::optional<QList<TopicEntity>> topics;
    std::optional<qint64> channelId;         // channel rows
    std::optional<QList<qint64>> dmIds;      // direct and group rows, the own user included
    std::optional<QString> colorString;
    std::optional<qint64> firstUnreadMessageId;  // not part of equality

    // The row of the message's conversation. With `ownUserId`, a two-person
    // direct row built from one's own message carries the other participant's
    // name (from the recipients) and no avatar rather than one's own.
    static ChatEntity createChatFromMessage(const MessageEntity& message,
                                            std::optional<qint64> ownUserId = std::nullopt);

    // The row advanced by one message. Other users' messages update the title
    // and avatar and add unread ids; the preview moves when the message is
    // later (by date, then by id within the same second) or when forced.
    ChatEntity updateLastMessage(const MessageEntity& message, bool isMyMessage,
                                 bool forceUpdateLastMessage = false) const;

    // Fields a copy may change. An absent field (or an absent inner value)
    // keeps the old value, except firstUnreadMessageId: an outer value holding
    // no id clears it.
    struct Changes {
        std::optional<QString> displayTitle;
        std::optional<QString> avatarUrl;
        std::optional<qint64> lastMessageId;
        std::optional<QString> lastMessagePreview;
        std::optional<QString> lastMessageSenderName;
        std::optional<QDateTime> lastMessageDate;
        std::optional<OrderedIdSet> unreadMessages;
        std::optional<bool> isPinned;
        std::optional<bool> isMuted;
        std::optional<QList<TopicEntity>> topics;
        std::optional<QString> colorString;
        std::optional<std::optional<qint64>> firstUnreadMessageId;
    };
    ChatEntity copyWith(const Changes& changes) const;
    // The value of Changes::firstUnreadMessageId that clears the id.
    static std::optional<qint64> clearFirstUnread() { return std::nullopt; }

    // The channel colour; absent when there is none or it does not parse.
    std::optional<QColor> backgroundColor() const;

    friend bool operator==(const ChatEntity& a, const ChatEntity& b);
    friend bool operator!=(const ChatEntity& a, const ChatEntity& b) { return !(a == b); }
};

size_t qHash(const ChatEntity& chat, size_t seed = 0);

// Every member is a Qt value or an optional of one, none pointing into
// itself: a list moves rows by memmove, which placing a chat relies on.
Q_DECLARE_TYPEINFO(ChatEntity, Q_RELOCATABLE_TYPE);
