/*
 * Reads the signed-in user's flat reply into a record and maps it to the same entity as a listed
 * user. The mapping is shared with UserDto through the userEntityOf template, so both kinds of
 * reply fill the entity alike.
 */
#include "data/users/dto/own_user_response_dto.h"

#include "core/utils/json_reader.h"
#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"
#include "data/users/dto/user_dto.h"

OwnUserResponseDto OwnUserResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    OwnUserResponseDto dto;
    dto.result = reader.requireString(QStringLiteral("result"));
    dto.msg = reader.requireString(QStringLiteral("msg"));
    dto.userId = WireNumber::require(reader, QStringLiteral("user_id"));
    dto.isBot = reader.requireBool(QStringLiteral("is_bot"));
    // The name goes through the same server_text::fullName step as in UserDto, so one user gets
    // the same name from either reply.
    dto.fullName = server_text::fullName(reader.requireString(QStringLiteral("full_name")));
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
    // The template finds the fields by name, so renaming a member here breaks the build.
    // Conversion can throw WireFormatError when profile field 1 or 2 holds a value that is not
    // text.
    return userEntityOf(*this);
}
