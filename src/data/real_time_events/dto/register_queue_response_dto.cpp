/*
 * Reads the registration reply in two degrees of strictness. A problem with the queue fields,
 * limits, user topics or user id throws, and no entity is returned. The unread messages and muted
 * channels go through readBadgeSource(), which turns a format error into an empty optional.
 */
#include "data/real_time_events/dto/register_queue_response_dto.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"
#include "data/real_time_events/dto/unread_messages_dto.h"
#include "data/real_time_events/dto/user_topic_dto.h"

namespace {

// The unread list and the subscriptions only feed the unread badges: an
// unreadable one is reported and left out, and the queue still opens.
template <typename T, typename Read>
std::optional<T> readBadgeSource(const JsonReader& reader, const QString& key, Read read)
{
    // An absent key and an unreadable value both give an empty optional; only the unreadable one
    // is reported. An exception other than WireFormatError still leaves this function and fails
    // the registration.
    if (!reader.has(key))
        return std::nullopt;
    try {
        return read();
    } catch (const WireFormatError&) {
        DebugInspection::report(QStringLiteral("RegisterQueueResponseDto"), std::current_exception());
        return std::nullopt;
    }
}

} // namespace

RegisterQueueEntity RegisterQueueResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    RegisterQueueEntity entity;
    entity.queueId = reader.requireString(QStringLiteral("queue_id"));
    reader.requireString(QStringLiteral("msg"));
    reader.requireString(QStringLiteral("result"));
    // Required together with the queue id, because a poll has to say which event it saw last.
    entity.lastEventId = WireNumber::require(reader, QStringLiteral("last_event_id"));
    entity.realmJitsiServerUrl = reader.optionalString(QStringLiteral("realm_jitsi_server_url"));
    entity.maxStreamNameLength = WireNumber::optional(reader, QStringLiteral("max_stream_name_length"));
    entity.maxStreamDescriptionLength = WireNumber::optional(reader, QStringLiteral("max_stream_description_length"));
    entity.userTopics = reader.optionalObjectList<UserTopicEntity>(QStringLiteral("user_topics"), &UserTopicDto::fromJson);
    entity.userId = WireNumber::optional(reader, QStringLiteral("user_id"));
    const QString unread = QStringLiteral("unread_msgs");
    entity.unreadMessages = readBadgeSource<UnreadMessagesEntity>(
        reader, unread, [&] { return UnreadMessagesDto::fromJson(reader.child(unread)); });
    const QString subscriptions = QStringLiteral("subscriptions");
    // An empty optional means the mute state is unknown, while an empty list means the
    // subscriptions were read and none is muted.
    entity.mutedStreamIds = readBadgeSource<QList<qint64>>(
        reader, subscriptions, [&] { return MutedSubscriptionsDto::fromJson(reader, subscriptions); });
    return entity;
}
