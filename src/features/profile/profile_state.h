#pragma once

#include "domain/users/entities/user_entity.h"

#include <optional>

// The signed-in user of the current organization, as last loaded, and the
// organization it was loaded for (a user id means nothing in another one).
// The user is replaced by each load, and cleared only when a load for
// another organization fails.
struct ProfileState {
    std::optional<UserEntity> user;
    std::optional<qint64> organizationId;

    bool operator==(const ProfileState&) const = default;
};
