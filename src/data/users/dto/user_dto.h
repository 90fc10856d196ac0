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
