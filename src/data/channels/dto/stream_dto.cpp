/*
 * Parses the replies for a single channel and for a channel's member ids, then converts them to
 * domain entities. Both replies read the shared envelope first and their own payload second, so an
 * envelope fault surfaces before a payload one.
 */
#include "data/channels/dto/stream_dto.h"

#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

StreamDto StreamDto::fromJson(const JsonReader& reader)
{
    StreamDto dto;
    dto.streamId = WireNumber::require(reader, QStringLiteral("stream_id"));
    // The name is converted while parsing, so toEntity() passes on the result of channelName, not
    // the raw server text.
    dto.name = server_text::channelName(reader.requireString(QStringLiteral("name")));
    dto.subscriberCount = WireNumber::require(reader, QStringLiteral("subscriber_count"));
    return dto;
}

ChannelByIdResponseDto ChannelByIdResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    ChannelByIdResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.stream = StreamDto::fromJson(reader.child(QStringLiteral("stream")));
    return dto;
}

ChannelByIdResponseEntity ChannelByIdResponseDto::toEntity() const
{
    // Only msg crosses over; result stays behind in the DTO.
    ChannelByIdResponseEntity entity;
    entity.msg = msg;
    entity.stream = stream.toEntity();
    return entity;
}

ChannelMembersResponseDto ChannelMembersResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    ChannelMembersResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.subscribers = WireNumber::requireList(reader, QStringLiteral("subscribers"));
    return dto;
}

ChannelMembersResponseEntity ChannelMembersResponseDto::toEntity() const
{
    ChannelMembersResponseEntity entity;
    entity.msg = msg;
    entity.subscribers = subscribers;
    return entity;
}
