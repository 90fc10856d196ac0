/*
 * Record of the signed-in user's own reply, filled by fromJson and then turned into a UserEntity
 * by toEntity.
 */
#pragma once

#include "data/common/dto/response_dto.h"
#include "data/users/dto/profile_data.h"
#include "domain/users/entities/user_entity.h"

// The signed-in user's reply, a flat object; "profile_data" is required here.
struct OwnUserResponseDto : ResponseDto {
    qint64 userId = 0;
    bool isBot = false;
    QString fullName;
    QString timezone;
    std::optional<QString> avatarUrl;
    QString email;
    UserRole role = UserRole::member;
    bool isActive = true;
    bool isOwner = false;
    bool isAdmin = false;
    bool isGuest = false;
    // Held directly, not as an optional; it converts implicitly when userEntityOf hands it to
    // ProfileDataReader::valueOf, which takes an optional.
    ProfileData profileData;

    static OwnUserResponseDto fromJson(const QJsonObject& json);
    UserEntity toEntity() const;
};
