#pragma once

#include "core/enums/topic_visibility_policy.h"

#include <QList>
#include <QString>
#include <optional>

// What an organization's event queue registration said of the own user: the
// id and the topic visibility policies, as of that registration.
struct QueueRegistration {
    struct UserTopic {
        qint64 streamId = 0;
        QString topicName;
        TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;

        bool operator==(const UserTopic&) const = default;
    };

    std::optional<qint64> ownUserId;
    QList<UserTopic> userTopics;

    bool operator==(const QueueRegistration&) const = default;
};
