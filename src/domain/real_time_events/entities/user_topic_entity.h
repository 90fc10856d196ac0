#pragma once

#include "core/enums/topic_visibility_policy.h"

#include <QString>

// The own visibility policy of one topic, as a queue registration lists it.
struct UserTopicEntity {
    qint64 streamId = 0;
    QString topicName;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;

    friend bool operator==(const UserTopicEntity&, const UserTopicEntity&) = default;
};
