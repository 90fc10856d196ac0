#pragma once

#include "data/users/dto/user_dto.h"

#include <QList>

// The users list reply: "result", "msg" and "members", all required.
struct UsersResponseDto {
    QString result;
    QString msg;
    QList<UserDto> members;

    static UsersResponseDto fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
