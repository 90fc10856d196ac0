/*
 * Reads the users list reply and writes it back as JSON, with UserDto handling each member in both
 * directions.
 */
#include "data/users/dto/users_response_dto.h"

#include "core/utils/json_reader.h"

UsersResponseDto UsersResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    UsersResponseDto dto;
    dto.result = reader.requireString(QStringLiteral("result"));
    dto.msg = reader.requireString(QStringLiteral("msg"));
    // The lambda fixes which overload of UserDto::fromJson is used, the one taking a JsonReader.
    dto.members = reader.requireObjectList<UserDto>(QStringLiteral("members"),
                                                    [](const JsonReader& element) { return UserDto::fromJson(element); });
    return dto;
}

// Members are appended in list order, each in the form UserDto::toJson gives, so roles appear as
// names.
QJsonObject UsersResponseDto::toJson() const
{
    QJsonArray list;
    for (const UserDto& member : members)
        list.append(member.toJson());
    return {{QStringLiteral("result"), result}, {QStringLiteral("msg"), msg}, {QStringLiteral("members"), list}};
}
