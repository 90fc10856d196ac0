/*
 * Reads the single-user reply, delegating the nested "user" object to UserDto.
 */
#include "data/users/dto/user_by_id_response_dto.h"

#include "core/utils/json_reader.h"

UserByIdResponseDto UserByIdResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    // Called only for the check; the returned texts are discarded.
    reader.requireString(QStringLiteral("msg"));
    reader.requireString(QStringLiteral("result"));
    return UserByIdResponseDto{UserDto::fromJson(reader.child(QStringLiteral("user")))};
}
