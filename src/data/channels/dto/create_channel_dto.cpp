/*
 * Maps a channel creation request from its domain entity, and the reply from JSON to the entity
 * holding the new id.
 */
#include "data/channels/dto/create_channel_dto.h"

#include "data/messages/dto/wire_number.h"
#include "domain/channels/entities/channel_requests.h"

CreateChannelRequestDto CreateChannelRequestDto::fromEntity(const CreateChannelRequestEntity& request)
{
    // Filled by position: swapping the two trailing bools would still compile.
    return CreateChannelRequestDto{request.name, request.subscribers, request.description, request.announce,
                                   request.inviteOnly};
}

CreateChannelResponseDto CreateChannelResponseDto::fromJson(const QJsonObject& json)
{
    return CreateChannelResponseDto{WireNumber::require(JsonReader(json), QStringLiteral("id"))};
}

CreateChannelResponseEntity CreateChannelResponseDto::toEntity() const
{
    return CreateChannelResponseEntity{id};
}
