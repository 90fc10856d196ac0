/*
 * Reads the reply to a message deletion and passes its text on to the domain layer.
 */
#include "data/messages/dto/delete_message_response_dto.h"

#include "domain/messages/entities/delete_message_response_entity.h"

DeleteMessageResponseDto DeleteMessageResponseDto::fromJson(const QJsonObject& json)
{
    DeleteMessageResponseDto dto;
    dto.readEnvelopeInto(JsonReader(json));
    return dto;
}

// Copies msg alone; result stays in the DTO.
DeleteMessageResponseEntity DeleteMessageResponseDto::toEntity() const
{
    DeleteMessageResponseEntity entity;
    entity.msg = msg;
    return entity;
}
