/*
 * Reads one topic setting of the registration reply, cutting the topic name with the same function
 * as the user topic events so that the two can be matched.
 */
#include "data/real_time_events/dto/user_topic_dto.h"

#include "core/utils/json_reader.h"
#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

UserTopicEntity UserTopicDto::fromJson(const JsonReader& reader)
{
    return UserTopicEntity{WireNumber::require(reader, QStringLiteral("stream_id")),
                           server_text::topic(reader.requireString(QStringLiteral("topic_name"))),
                           reader.requireEnum<TopicVisibilityPolicy>(QStringLiteral("visibility_policy"))};
}
