/*
 * Reads, writes and converts an emoji reaction, with the same four keys used in both directions.
 * The object overload only wraps its argument in a JsonReader, so the rules for each key stand in
 * one place.
 */
#include "data/messages/dto/reaction_dto.h"

#include "data/messages/dto/wire_number.h"

ReactionDto ReactionDto::fromJson(const JsonReader& reader)
{
    ReactionDto dto;
    dto.emojiName = reader.requireString(QStringLiteral("emoji_name"));
    dto.emojiCode = reader.requireString(QStringLiteral("emoji_code"));
    dto.reactionType = reader.requireEnum<ReactionType>(QStringLiteral("reaction_type"));
    // Goes through WireNumber, so a fraction is cut off instead of being refused.
    dto.userId = WireNumber::require(reader, QStringLiteral("user_id"));
    return dto;
}

ReactionDto ReactionDto::fromJson(const QJsonObject& json)
{
    return fromJson(JsonReader(json));
}

QJsonObject ReactionDto::toJson() const
{
    return {{QStringLiteral("emoji_name"), emojiName},
            {QStringLiteral("emoji_code"), emojiCode},
            {QStringLiteral("reaction_type"), enumToWire(reactionType)},
            {QStringLiteral("user_id"), userId}};
}

ReactionEntity ReactionDto::toEntity() const
{
    return ReactionEntity(emojiName, emojiCode, reactionType, userId);
}
