#pragma once

#include "data/users/dto/user_dto.h"

// One user's reply: "msg" and "result" must be texts; only "user" is held.
struct UserByIdResponseDto {
    UserDto user;

    static UserByIdResponseDto fromJson(const QJsonObject& json);
};
