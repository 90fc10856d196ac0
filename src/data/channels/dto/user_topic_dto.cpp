/*
 * Reads topic visibility settings in two ways: fromJson is strict for a single record, while
 * listFromRegistration tolerates an unreadable policy in an entry of the registration list.
 */
#include "data/channels/dto/user_topic_dto.h"

#include "core/errors/argument_error.h"
#include "core/errors/wire_format_error.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

UserTopicDto UserTopicDto::fromJson(const JsonReader& reader)
{
    UserTopicDto dto;
    dto.streamId = WireNumber::require(reader, QStringLiteral("stream_id"));
    dto.topicName = server_text::topic(reader.requireString(QStringLiteral("topic_name")));
    dto.visibilityPolicy = reader.requireEnum<TopicVisibilityPolicy>(QStringLiteral("visibility_policy"));
    return dto;
}

QList<UserTopicDto> UserTopicDto::listFromRegistration(const QJsonArray& array)
{
    QList<UserTopicDto> topics;
    topics.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Names the entry in errors: for the third element, a non-object raises "user_topics[2]:
        // expected an object".
        const QString path = QStringLiteral("user_topics[") + QString::number(i) + QLatin1Char(']');
        // Checked first because toObject() on another type yields an empty object, which would
        // hide the real fault behind a missing key.
        if (!array.at(i).isObject())
            throw WireFormatError(path + QStringLiteral(": expected an object"));
        const JsonReader reader(array.at(i).toObject(), path);
        UserTopicDto dto;
        dto.streamId = WireNumber::require(reader, QStringLiteral("stream_id"));
        dto.topicName = server_text::topic(reader.requireString(QStringLiteral("topic_name")));
        // Only the policy is read inside the try, so a fault in "stream_id" or "topic_name" still
        // ends the whole list.
        try {
            dto.visibilityPolicy = reader.requireEnum<TopicVisibilityPolicy>(QStringLiteral("visibility_policy"));
        } catch (const ArgumentError&) {
            DebugInspection::report(QStringLiteral("UserTopicDto"), std::current_exception());
            dto.visibilityPolicy = TopicVisibilityPolicy::none;
        }
        topics.append(dto);
    }
    return topics;
}
