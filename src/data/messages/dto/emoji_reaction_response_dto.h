/*
 * Declares one envelope-only reply type that serves both adding and removing a reaction.
 */
#pragma once

#include "data/common/dto/response_dto.h"

struct EmojiReactionResponseEntity;

// "msg" and "result", both required.
struct EmojiReactionResponseDto : ResponseDto {
    static EmojiReactionResponseDto fromJson(const QJsonObject& json);
    EmojiReactionResponseEntity toEntity() const;
};
