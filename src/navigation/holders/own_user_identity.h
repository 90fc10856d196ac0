#pragma once

#include <QtGlobal>
#include <optional>

class CubitBase;

// The signed-in user's id and the organization it was loaded for (user ids
// are per server).
struct OwnUserStamp {
    qint64 userId = 0;
    qint64 organizationId = -1;

    bool operator==(const OwnUserStamp&) const = default;
};

// What the notifications holder reads of the profile holder (ProfileCubit).
class OwnUserIdentity {
public:
    virtual ~OwnUserIdentity() = default;

    // None until a user is loaded for some organization.
    virtual std::optional<OwnUserStamp> ownUser() const = 0;
    virtual CubitBase* stateNotifier() = 0;
};
