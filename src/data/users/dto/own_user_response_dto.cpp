#include "data/users/dto/own_user_response_dto.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

OwnUserResponseDto OwnUserResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    OwnUserResponseDto dto;
    dto.result = reader.requireString(QStringLiteral("result"));
    dto.msg = reader.requireString(QStringLiteral("msg"));
    dto.userId = WireNumber::require(reader, QStringLiteral("user_id"));
    dto.isBot = reader.requireBool(QStringLiteral("is_bot"));
    dto.fullName = reader.requireString(QStringLiteral("full_name"));
    dto.timezone = reader.requireString(QStringLiteral("timezone"));
    dto.avatarUrl = reader.optionalString(QStringLiteral("avatar_url"));
    dto.email = reader.requireString(QStringLiteral("email"));
    dto.role = userRoleFromCode(WireNumber::require(reader, QStringLiteral("role")));
    dto.isActive = reader.requireBool(QStringLiteral("is_active"));
    dto.isOwner = reader.requireBool(QStringLiteral("is_owner"));
    dto.isAdmin = reader.requireBool(QStringLiteral("is_admin"));
    dto.isGuest = reader.requireBool(QStringLiteral("is_guest"));
    dto.profileData = ProfileDataReader::require(reader, QStringLiteral("profile_data"));
    return dto;
}

UserEntity OwnUserResponseDto::toEntity() const
{
    UserEntity user;
    user.email = email;
    user.userId = userId;
    user.role = role;
    user.isOwner = isOwner;
    user.isAdmin = isAdmin;
    user.isGuest = isGuest;
    user.isBot = isBot;
    user.fullName = fullName;
    user.timezone = timezone;
    user.isActive = isActive;
    user.avatarUrl = avatarUrl;
    user.teamPosition = ProfileDataReader::valueOf(profileData, 1);
    user.manager = ProfileDataReader::valueOf(profileData, 2);
    return user;
}
