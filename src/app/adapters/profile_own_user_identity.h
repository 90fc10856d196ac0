#pragma once

#include "navigation/holders/own_user_identity.h"

#include <memory>

class ProfileCubit;

// The profile holder's user, stamped with the organization it was loaded for.
class ProfileOwnUserIdentity : public OwnUserIdentity {
public:
    explicit ProfileOwnUserIdentity(std::shared_ptr<ProfileCubit> profile);

    std::optional<OwnUserStamp> ownUser() const override;
    CubitBase* stateNotifier() override;

private:
    std::shared_ptr<ProfileCubit> m_profile;
};
