#include "data/real_time_events/dto/register_queue_response_dto.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"
#include "data/real_time_events/dto/user_topic_dto.h"

RegisterQueueEntity RegisterQueueResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    RegisterQueueEntity entity;
    entity.queueId = reader.requireString(QStringLiteral("queue_id"));
    reader.requireString(QStringLiteral("msg"));
    reader.requireString(QStringLiteral("result"));
    entity.lastEventId = WireNumber::require(reader, QStringLiteral("last_event_id"));
    entity.realmJitsiServerUrl = reader.optionalString(QStringLiteral("realm_jitsi_server_url"));
    entity.maxStreamNameLength = WireNumber::optional(reader, QStringLiteral("max_stream_name_length"));
    entity.maxStreamDescriptionLength = WireNumber::optional(reader, QStringLiteral("max_stream_description_length"));
    entity.userTopics = reader.optionalObjectList<UserTopicEntity>(QStringLiteral("user_topics"), &UserTopicDto::fromJson);
    entity.userId = WireNumber::optional(reader, QStringLiteral("user_id"));
    return entity;
}
