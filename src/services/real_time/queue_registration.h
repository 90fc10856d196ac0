#pragma once

#include "domain/channels/entities/user_topic_entity.h"
#include "domain/real_time_events/entities/unread_messages_entity.h"

#include <QList>
#include <QString>
#include <optional>

// What an organization's event queue registration said of the own user: the
// id, the topic visibility policies, the unread messages and the muted
// channels, as of that registration. The lists are shared, not copied, by
// every copy of it.
struct QueueRegistration {
    using UserTopic = UserTopicEntity;

    std::optional<qint64> ownUserId;
    QList<UserTopic> userTopics;
    std::optional<UnreadMessagesEntity> unreadMessages;
    QList<qint64> mutedStreamIds;

    bool operator==(const QueueRegistration&) const = default;
};
