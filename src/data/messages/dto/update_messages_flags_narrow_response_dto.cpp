/*
 * Reads the reply to one window of a flag change by narrow, with the envelope first and then the
 * window's ids and end markers. The entity receives only msg, lastProcessedId and foundNewest.
 */
#include "data/messages/dto/update_messages_flags_narrow_response_dto.h"

#include "data/messages/dto/wire_number.h"
#include "domain/messages/entities/update_messages_flags_narrow_response_entity.h"

namespace {

// Present (number or null) is required; null is allowed.
std::optional<qint64> requireNullableNumber(const JsonReader& reader, const QString& key)
{
    // WireNumber::optional() treats a missing key like null, so the presence check must come
    // first: {"first_processed_id": null} gives nullopt, while an object without that key fails.
    if (!reader.has(key))
        reader.fail(key, "a number or null", QJsonValue(QJsonValue::Undefined));
    return WireNumber::optional(reader, key);
}

} // namespace

UpdateMessagesFlagsNarrowResponseDto UpdateMessagesFlagsNarrowResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    UpdateMessagesFlagsNarrowResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.firstProcessedId = requireNullableNumber(reader, QStringLiteral("first_processed_id"));
    dto.lastProcessedId = requireNullableNumber(reader, QStringLiteral("last_processed_id"));
    dto.foundNewest = reader.requireBool(QStringLiteral("found_newest"));
    dto.foundOldest = reader.requireBool(QStringLiteral("found_oldest"));
    return dto;
}

UpdateMessagesFlagsNarrowResponseEntity UpdateMessagesFlagsNarrowResponseDto::toEntity() const
{
    UpdateMessagesFlagsNarrowResponseEntity entity;
    entity.msg = msg;
    entity.lastProcessedId = lastProcessedId;
    entity.foundNewest = foundNewest;
    return entity;
}
