#pragma once

#include "domain/users/entities/user_role.h"

#include <QString>
#include <optional>

struct DmUserEntity;

// One user of the organization. Equality (and the hash) cover only the
// user id, role, full name, active flag and avatar URL.
struct UserEntity {
    QString email;
    qint64 userId = 0;
    UserRole role = UserRole::member;
    bool isOwner = false;
    bool isAdmin = false;
    bool isGuest = false;
    bool isBot = false;
    QString fullName;
    QString timezone;
    bool isActive = true;
    std::optional<QString> avatarUrl;
    QString teamPosition;
    QString manager;

    // Presence idle at timestamp 0, no unread messages.
    DmUserEntity toDmUser() const;
    // The placeholder of loading rows.
    static UserEntity fake();

    friend bool operator==(const UserEntity& a, const UserEntity& b)
    {
        return a.userId == b.userId && a.role == b.role && a.fullName == b.fullName && a.isActive == b.isActive
            && a.avatarUrl == b.avatarUrl;
    }
    friend bool operator!=(const UserEntity& a, const UserEntity& b) { return !(a == b); }
};

size_t qHash(const UserEntity& user, size_t seed = 0);
