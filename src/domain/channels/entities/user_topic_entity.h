#pragma once

#include "core/enums/topic_visibility_policy.h"

#include <QString>

// The signed-in user's visibility of one topic.
struct UserTopicEntity {
    qint64 streamId = 0;
    QString topicName;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;

    bool operator==(const UserTopicEntity&) const = default;
};

// The wish to change a topic's visibility (muted to mute, unmuted to unmute).
struct UpdateTopicMutingRequestEntity {
    qint64 streamId = 0;
    QString topicName;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;

    bool operator==(const UpdateTopicMutingRequestEntity&) const = default;
};
