/*
 * Builds messages and subscriptions from a few numbers, filling in names, avatars and content from
 * the ids so that expected values can be worked out by hand. Chat ids are derived too: the same
 * channel, or the same set of members, gives the same recipientId in each message.
 */
#pragma once

#include "features/messenger/messenger_state.h"

#include <QStringList>

// Messages and subscriptions built in memory, for the tests that need no server.
namespace message_builders {

// These three ids have fixed names in nameOf; another id, such as 42, becomes "User 42".
constexpr qint64 selfId = 1;
constexpr qint64 annId = 2;
constexpr qint64 bobId = 3;

inline QString nameOf(qint64 userId)
{
    switch (userId) {
    case selfId:
        return QStringLiteral("Me Myself");
    case annId:
        return QStringLiteral("Ann Lee");
    case bobId:
        return QStringLiteral("Bob Stone");
    }
    return QStringLiteral("User %1").arg(userId);
}

inline MessagePtr channel(qint64 id, qint64 streamId, qint64 sender, qint64 timestamp, bool read = true,
                          const QString& topic = QStringLiteral("news"))
{
    MessageEntity message;
    message.id = id;
    message.type = MessageType::stream;
    message.streamId = streamId;
    // Channel 5 gets chat id 1005. With channel ids below 1000 this stays under the range that
    // direct uses.
    message.recipientId = 1000 + streamId;
    message.displayRecipient = StreamDisplayRecipient{QStringLiteral("channel %1").arg(streamId)};
    message.subject = topic;
    message.senderId = sender;
    message.senderFullName = nameOf(sender);
    message.avatarUrl = QStringLiteral("/avatar/%1").arg(sender);
    message.content = QStringLiteral("<p>message %1</p>").arg(id);
    message.timestamp = timestamp;
    // An unread message is one without the "read" flag, so its list is simply empty.
    message.flags = read ? QList<QString>{QStringLiteral("read")} : QList<QString>{};
    // The message is shared as const, so a test that needs a changed one has to build another.
    return std::make_shared<const MessageEntity>(message);
}

// A direct (two members) or group message among `members`; the chat id is
// 2000 plus the members' ids, so the same members always share a chat.
inline MessagePtr direct(qint64 id, QList<qint64> members, qint64 sender, qint64 timestamp, bool read = true)
{
    MessageEntity message;
    message.id = id;
    message.type = MessageType::private_;
    QList<RecipientEntity> recipients;
    qint64 key = 2000;
    for (qint64 member : members) {
        recipients.append(RecipientEntity{member, QStringLiteral("u%1@x").arg(member), nameOf(member)});
        // Each member adds ten times its id: members 1 and 2 give 2000 + 10 + 20 = 2030. Being a
        // sum, it does not depend on the order of the list.
        key += member * 10;
    }
    message.displayRecipient = DirectMessageRecipients{recipients};
    message.recipientId = key;
    message.senderId = sender;
    message.senderFullName = nameOf(sender);
    message.avatarUrl = QStringLiteral("/avatar/%1").arg(sender);
    message.content = QStringLiteral("<p>direct %1</p>").arg(id);
    message.timestamp = timestamp;
    message.flags = read ? QList<QString>{QStringLiteral("read")} : QList<QString>{};
    return std::make_shared<const MessageEntity>(message);
}

inline SubscriptionEntity subscription(qint64 streamId, const QString& color, bool muted)
{
    SubscriptionEntity entity;
    entity.streamId = streamId;
    // Same wording as the display recipient in channel, so a subscription and the messages of its
    // channel carry one name.
    entity.name = QStringLiteral("channel %1").arg(streamId);
    entity.color = color;
    entity.isMuted = muted;
    return entity;
}

} // namespace message_builders
