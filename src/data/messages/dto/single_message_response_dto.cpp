/*
 * Reads the reply to a request for one message: the shared envelope first, then the nested
 * "message" object through MessageDto. The entity takes over msg and the converted message, but
 * not result.
 */
#include "data/messages/dto/single_message_response_dto.h"

#include "domain/messages/entities/single_message_response_entity.h"

SingleMessageResponseDto SingleMessageResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    SingleMessageResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.message = MessageDto::fromJson(reader.child(QStringLiteral("message")));
    return dto;
}

SingleMessageResponseEntity SingleMessageResponseDto::toEntity() const
{
    SingleMessageResponseEntity entity;
    entity.msg = msg;
    entity.message = message.toEntity();
    return entity;
}
