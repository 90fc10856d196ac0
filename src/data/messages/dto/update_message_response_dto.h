#pragma once

#include "data/common/dto/response_dto.h"

struct UpdateMessageResponseEntity;

// The edit reply; the one reply read leniently: "msg" defaults to "" and
// "result" to "success", so an empty object is accepted.
struct UpdateMessageResponseDto : ResponseDto {
    static UpdateMessageResponseDto fromJson(const QJsonObject& json);
    UpdateMessageResponseEntity toEntity() const;
};
