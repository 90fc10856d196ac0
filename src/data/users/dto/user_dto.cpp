/*
 * Reads one user from JSON, writes it back and maps it to an entity. It serves both the users list
 * and the single-user reply, which hand in a reader already placed on the user's object. Profile
 * data is optional here, unlike in the signed-in user's reply, and its absence is kept distinct
 * from an empty set.
 */
#include "data/users/dto/user_dto.h"

#include "core/utils/json_reader.h"
#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

UserDto UserDto::fromJson(const JsonReader& reader)
{
    UserDto dto;
    dto.email = reader.requireString(QStringLiteral("email"));
    dto.userId = WireNumber::require(reader, QStringLiteral("user_id"));
    dto.avatarVersion = WireNumber::require(reader, QStringLiteral("avatar_version"));
    dto.isAdmin = reader.requireBool(QStringLiteral("is_admin"));
    dto.isOwner = reader.requireBool(QStringLiteral("is_owner"));
    dto.isGuest = reader.requireBool(QStringLiteral("is_guest"));
    // The wire carries the role as a number, which is translated to the enum here.
    dto.role = userRoleFromCode(WireNumber::require(reader, QStringLiteral("role")));
    dto.isBot = reader.requireBool(QStringLiteral("is_bot"));
    dto.fullName = server_text::fullName(reader.requireString(QStringLiteral("full_name")));
    dto.timezone = reader.requireString(QStringLiteral("timezone"));
    dto.isActive = reader.requireBool(QStringLiteral("is_active"));
    dto.dateJoined = reader.requireString(QStringLiteral("date_joined"));
    dto.avatarUrl = reader.optionalString(QStringLiteral("avatar_url"));
    dto.profileData = ProfileDataReader::optional(reader, QStringLiteral("profile_data"));
    return dto;
}

UserDto UserDto::fromJson(const QJsonObject& json)
{
    return fromJson(JsonReader(json));
}

// The role is written as a name although fromJson reads a numeric code, so this output does not
// mirror the wire form and should not be fed back to fromJson.
QJsonObject UserDto::toJson() const
{
    QJsonObject json{{QStringLiteral("email"), email},
                     {QStringLiteral("user_id"), userId},
                     {QStringLiteral("avatar_version"), avatarVersion},
                     {QStringLiteral("is_admin"), isAdmin},
                     {QStringLiteral("is_owner"), isOwner},
                     {QStringLiteral("is_guest"), isGuest},
                     {QStringLiteral("role"), enumName(role)},
                     {QStringLiteral("is_bot"), isBot},
                     {QStringLiteral("full_name"), fullName},
                     {QStringLiteral("timezone"), timezone},
                     {QStringLiteral("is_active"), isActive},
                     {QStringLiteral("date_joined"), dateJoined},
                     {QStringLiteral("avatar_url"), avatarUrl ? QJsonValue(*avatarUrl) : QJsonValue()}};
    // Absent profile data becomes null, while a present but empty map becomes {}.
    json.insert(QStringLiteral("profile_data"), profileData ? QJsonValue(ProfileDataReader::toJson(*profileData)) : QJsonValue());
    return json;
}

// The avatar version and joining date are not carried over. Profile fields 1 and 2 become
// teamPosition and manager, empty when missing; a value there that is not text throws
// WireFormatError, so a user that was read successfully can still fail here.
UserEntity UserDto::toEntity() const
{
    return userEntityOf(*this);
}
