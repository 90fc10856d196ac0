/*
 * Declares the deletion reply, which adds no fields to the common response envelope.
 */
#pragma once

#include "data/common/dto/response_dto.h"

struct DeleteMessageResponseEntity;

// "msg" and "result", both required.
struct DeleteMessageResponseDto : ResponseDto {
    static DeleteMessageResponseDto fromJson(const QJsonObject& json);
    DeleteMessageResponseEntity toEntity() const;
};
