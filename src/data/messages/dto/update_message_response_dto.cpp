/*
 * Reads the edit reply without the strict envelope reader, so missing texts get defaults instead
 * of failing.
 */
#include "data/messages/dto/update_message_response_dto.h"

#include "domain/messages/entities/update_message_response_entity.h"

UpdateMessageResponseDto UpdateMessageResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    UpdateMessageResponseDto dto;
    // value_or() fills in only for an absent value; a "result" that is sent is kept as it is.
    dto.msg = reader.optionalString(QStringLiteral("msg")).value_or(QString());
    dto.result = reader.optionalString(QStringLiteral("result")).value_or(QStringLiteral("success"));
    return dto;
}

UpdateMessageResponseEntity UpdateMessageResponseDto::toEntity() const
{
    UpdateMessageResponseEntity entity;
    entity.msg = msg;
    return entity;
}
