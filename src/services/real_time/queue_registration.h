#pragma once

#include "domain/channels/entities/user_topic_entity.h"

#include <QList>
#include <QString>
#include <optional>

// What an organization's event queue registration said of the own user: the
// id and the topic visibility policies, as of that registration.
struct QueueRegistration {
    using UserTopic = UserTopicEntity;

    std::optional<qint64> ownUserId;
    QList<UserTopic> userTopics;

    bool operator==(const QueueRegistration&) const = default;
};
