#pragma once

#include "data/users/dto/profile_data.h"
#include "domain/users/entities/user_entity.h"

class JsonReader;

// One user of a users reply, read strictly.
struct UserDto {
    QString email;
    qint64 userId = 0;
    qint64 avatarVersion = 0;
    bool isAdmin = false;
    bool isOwner = false;
    bool isGuest = false;
    UserRole role = UserRole::member;
    bool isBot = false;
    QString fullName;
    QString timezone;
    bool isActive = true;
    QString dateJoined;
    std::optional<QString> avatarUrl;
    std::optional<ProfileData> profileData;

    static UserDto fromJson(const JsonReader& reader);
    static UserDto fromJson(const QJsonObject& json);
    // "role" as the role's name, profile field ids as decimal text.
    QJsonObject toJson() const;
    UserEntity toEntity() const;
};

// The entity of any user record: the listed and the signed-in user's replies
// carry the same fields (profile data optional in the first only).
template <typename Dto>
UserEntity userEntityOf(const Dto& dto)
{
    UserEntity user;
    user.email = dto.email;
    user.userId = dto.userId;
    user.role = dto.role;
    user.isOwner = dto.isOwner;
    user.isAdmin = dto.isAdmin;
    user.isGuest = dto.isGuest;
    user.isBot = dto.isBot;
    user.fullName = dto.fullName;
    user.timezone = dto.timezone;
    user.isActive = dto.isActive;
    user.avatarUrl = dto.avatarUrl;
    user.teamPosition = ProfileDataReader::valueOf(dto.profileData, 1);
    user.manager = ProfileDataReader::valueOf(dto.profileData, 2);
    return user;
}
