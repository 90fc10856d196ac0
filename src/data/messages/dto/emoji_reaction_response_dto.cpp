/*
 * Reads the reply shared by adding and removing a reaction, and converts it for the domain.
 */
#include "data/messages/dto/emoji_reaction_response_dto.h"

#include "domain/messages/entities/emoji_reaction_response_entity.h"

EmojiReactionResponseDto EmojiReactionResponseDto::fromJson(const QJsonObject& json)
{
    EmojiReactionResponseDto dto;
    dto.readEnvelopeInto(JsonReader(json));
    return dto;
}

// Carries msg over and leaves result behind.
EmojiReactionResponseEntity EmojiReactionResponseDto::toEntity() const
{
    EmojiReactionResponseEntity entity;
    entity.msg = msg;
    return entity;
}
