#pragma once

#include "core/enums/connection_status.h"
#include "core/enums/message_flag.h"
#include "core/enums/reaction_op.h"
#include "core/enums/subscription_op.h"
#include "core/enums/topic_visibility_policy.h"
#include "core/enums/typing_event_op.h"
#include "core/enums/update_message_flags_op.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/messages/entities/reaction_type.h"
#include "domain/real_time_events/entities/event_type.h"
#include "domain/channels/entities/subscription_entity.h"
#include "domain/channels/entities/subscription_property.h"
#include "domain/channels/entities/subscription_value.h"
#include "domain/users/entities/presence_entity.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

// The records of one event queue. Each event is created by the reader with
// organizationId -1; the connection that received it writes its own id just
// before publishing, after which listeners share it read-only (by shared_ptr).
struct EventEntity {
    qint64 id = 0;
    EventType type = EventType::unsupported;
    qint64 organizationId = -1;
};

struct SenderEntity {
    qint64 userId = 0;
};

struct TypingEventEntity : EventEntity {
    TypingEventOp op = TypingEventOp::start;
    SenderEntity sender;
};

struct MessageEventEntity : EventEntity {
    MessageEntity message;
    QList<QString> flags;
    // The sender's own name for the message, given when it was sent: only
    // in the event that reaches the queue that sent it.
    std::optional<QString> localMessageId;
};

struct PresenceEventEntity : EventEntity {
    qint64 userId = 0;
    PresenceEntity presence;
};

struct UpdateMessageFlagsEventEntity : EventEntity {
    UpdateMessageFlagsOp op = UpdateMessageFlagsOp::add;
    MessageFlag flag = MessageFlag::read;
    QList<qint64> messages;
    bool all = false;
};

struct ReactionEventEntity : EventEntity {
    ReactionOp op = ReactionOp::add;
    qint64 userId = 0;
    qint64 messageId = 0;
    QString emojiName;
    QString emojiCode;
    ReactionType reactionType = ReactionType::unicode;
};

struct DeleteMessageEventEntity : EventEntity {
    qint64 messageId = 0;
    std::optional<qint64> streamId;
    std::optional<QString> topic;
};

// An edit of a message's content, a move of messages to another topic or
// channel, or both. A move alone carries no content.
struct UpdateMessageEventEntity : EventEntity {
    QString content;
    QString renderedContent;
    // Whether the event carries new content (an edit).
    bool hasContent = false;
    qint64 messageId = 0;
    // Every message the event changed (the moved ones); holds messageId.
    QList<qint64> messageIds;
    // The channel the messages were in, and the one they went to when it changed.
    std::optional<qint64> streamId;
    std::optional<qint64> newStreamId;
    // "change_one", "change_later" or "change_all" when messages moved.
    std::optional<QString> propagateMode;
    std::optional<QString> origSubject;
    // The new topic, when the topic changed.
    std::optional<QString> subject;

    // Whether messages went to another topic or channel.
    bool isMove() const { return newStreamId.has_value() || subject.has_value(); }
    // Where the moved messages are now.
    std::optional<qint64> targetStreamId() const { return newStreamId ? newStreamId : streamId; }
    std::optional<QString> targetSubject() const { return subject ? subject : origSubject; }
    bool moves(qint64 id) const { return isMove() && (id == messageId || messageIds.contains(id)); }
    // A loaded message as this move leaves it: its new topic and channel
    // (`channelName`, the new channel's, when the list knows it).
    MessageEntity movedMessage(const MessageEntity& message, const QString& channelName = QString()) const;
};

// The fields each operation carries: update the stream id, property and
// value; add the new subscriptions; remove the stream id and name of each
// subscription that ended; peer_add and peer_remove the channels and the
// other users who joined or left them.
struct SubscriptionEventEntity : EventEntity {
    SubscriptionOp op = SubscriptionOp::add;
    qint64 streamId = -1;
    SubscriptionProperty property = SubscriptionProperty::color;
    SubscriptionValue value = false;
    QList<SubscriptionEntity> subscriptions;
    QList<qint64> streamIds;
    QList<qint64> userIds;
};

struct UserTopicEventEntity : EventEntity {
    qint64 streamId = 0;
    QString topicName;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;
};

// Heartbeats and kinds the client does not read: only their id counts.
struct UnsupportedEventEntity : EventEntity {};

// One status change of an organization's connection.
struct ConnectionEntity {
    qint64 organizationId = -1;
    ConnectionStatus status = ConnectionStatus::inactive;
};

using EventPtr = std::shared_ptr<EventEntity>;
using TypingEventPtr = std::shared_ptr<const TypingEventEntity>;
using MessageEventPtr = std::shared_ptr<const MessageEventEntity>;
using UpdateMessageFlagsEventPtr = std::shared_ptr<const UpdateMessageFlagsEventEntity>;
using ReactionEventPtr = std::shared_ptr<const ReactionEventEntity>;
using PresenceEventPtr = std::shared_ptr<const PresenceEventEntity>;
using DeleteMessageEventPtr = std::shared_ptr<const DeleteMessageEventEntity>;
using UpdateMessageEventPtr = std::shared_ptr<const UpdateMessageEventEntity>;
using SubscriptionEventPtr = std::shared_ptr<const SubscriptionEventEntity>;
using UserTopicEventPtr = std::shared_ptr<const UserTopicEventEntity>;
