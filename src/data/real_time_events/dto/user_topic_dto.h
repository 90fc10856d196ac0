#pragma once

#include "domain/real_time_events/entities/user_topic_entity.h"

class JsonReader;

// "stream_id" (number, truncated), "topic_name", "visibility_policy" (0 to 3).
struct UserTopicDto {
    static UserTopicEntity fromJson(const JsonReader& reader);
};
