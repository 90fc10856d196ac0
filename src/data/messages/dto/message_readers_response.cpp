/*
 * Reads the envelope first, then the required "user_ids" list, so an envelope error surfaces
 * before one in the ids.
 */
#include "data/messages/dto/message_readers_response.h"

#include "data/messages/dto/wire_number.h"

MessageReadersResponse MessageReadersResponse::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    MessageReadersResponse dto;
    dto.readEnvelopeInto(reader);
    dto.userIds = WireNumber::requireList(reader, QStringLiteral("user_ids"));
    return dto;
}
