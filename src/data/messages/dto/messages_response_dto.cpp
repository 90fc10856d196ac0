/*
 * Parses one page of message history and converts it for the domain. The anchor may be absent; the
 * other keys are required.
 */
#include "data/messages/dto/messages_response_dto.h"

#include "data/messages/dto/wire_number.h"
#include "domain/messages/entities/messages_response_entity.h"

MessagesResponseDto MessagesResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    MessagesResponseDto dto;
    dto.result = reader.requireString(QStringLiteral("result"));
    dto.msg = reader.requireString(QStringLiteral("msg"));
    // One malformed message throws and fails the whole page, so a page is never silently short.
    dto.messages = reader.requireObjectList<MessageDto>(
        QStringLiteral("messages"), [](const JsonReader& element) { return MessageDto::fromJson(element); });
    dto.anchor = WireNumber::optional(reader, QStringLiteral("anchor"));
    dto.foundOldest = reader.requireBool(QStringLiteral("found_oldest"));
    return dto;
}

// Keeps the messages in reply order together with foundOldest; result, msg and anchor are not
// passed on.
MessagesResponseEntity MessagesResponseDto::toEntity() const
{
    MessagesResponseEntity entity;
    entity.messages.reserve(messages.size());
    for (const MessageDto& message : messages)
        entity.messages.append(message.toEntity());
    entity.foundOldest = foundOldest;
    return entity;
}
