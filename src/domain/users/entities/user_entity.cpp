/*
 * Converts a user to its direct-message form, builds the loading placeholder and hashes users in
 * line with their equality.
 */
#include "domain/users/entities/user_entity.h"

#include "domain/users/entities/dm_user_entity.h"

#include <QHashFunctions>

DmUserEntity UserEntity::toDmUser() const
{
    DmUserEntity user;
    // Assigns only the UserEntity part, so a field added there is copied without a change here.
    static_cast<UserEntity&>(user) = *this;
    user.presenceStatus = PresenceStatus::idle;
    user.presenceTimestamp = 0;
    return user;
}

UserEntity UserEntity::fake()
{
    UserEntity user;
    user.email = QStringLiteral("loading@example.invalid");
    user.userId = 1;
    user.role = UserRole::guest;
    user.isOwner = false;
    user.isAdmin = false;
    user.isGuest = true;
    user.isBot = false;
    user.fullName = QStringLiteral("Loading user");
    user.timezone = QStringLiteral("UTC");
    user.isActive = true;
    user.avatarUrl = QStringLiteral("https://placehold.co/128x128.png");
    user.teamPosition = QStringLiteral("Developer");
    user.manager = QStringLiteral("Boss name");
    return user;
}

size_t qHash(const UserEntity& user, size_t seed)
{
    // Must use no field that operator== ignores, or equal users could hash differently. An absent
    // and an empty avatar URL hash alike though they compare unequal, which costs only a
    // collision.
    return qHashMulti(seed, user.userId, int(user.role), user.fullName, user.isActive, user.avatarUrl.value_or(QString()));
}
