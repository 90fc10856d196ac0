#pragma once

#include "core/enums/presence_status.h"
#include "domain/users/entities/user_role.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class CubitBase;

// One presence report of the shell.
struct PresenceReport {
    PresenceStatus status = PresenceStatus::active;
    std::optional<qint64> lastUpdateId;
    bool newUserInput = false;
    bool pingOnly = false;

    bool operator==(const PresenceReport&) const = default;
};

// What the shell and the bottom bar use of the profile holder (ProfileCubit).
class OwnProfile {
public:
    virtual ~OwnProfile() = default;

    // Loads the signed-in user; errors stay inside.
    virtual QCoro::Task<void> getOwnUser() = 0;
    // Sends the report unless its status equals the last one sent; errors stay inside.
    virtual QCoro::Task<void> updatePresence(PresenceReport report) = 0;
    // The signed-in user's avatar URL; none while the user is not loaded.
    virtual std::optional<QString> avatarUrl() const = 0;
    // The signed-in user's full name and role; empty / none while not loaded.
    virtual QString fullName() const { return {}; }
    virtual std::optional<UserRole> role() const { return std::nullopt; }
    virtual CubitBase* stateNotifier() = 0;
};
