/*
 * Declares the reply that carries one message, adding it to the envelope fields inherited from
 * ResponseDto.
 */
#pragma once

#include "data/common/dto/response_dto.h"
#include "data/messages/dto/message_dto.h"

struct SingleMessageResponseEntity;

struct SingleMessageResponseDto : ResponseDto {
    MessageDto message;

    static SingleMessageResponseDto fromJson(const QJsonObject& json);
    SingleMessageResponseEntity toEntity() const;
};
