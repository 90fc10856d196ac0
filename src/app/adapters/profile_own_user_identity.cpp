/*
 * Reads the own user from the current profile state at each call, caching nothing.
 */
#include "app/adapters/profile_own_user_identity.h"

#include "features/profile/profile_cubit.h"

ProfileOwnUserIdentity::ProfileOwnUserIdentity(std::shared_ptr<ProfileCubit> profile) : m_profile(std::move(profile)) {}

std::optional<OwnUserStamp> ProfileOwnUserIdentity::ownUser() const
{
    const ProfileState& state = m_profile->state();
    // A stamp needs both halves, so a user without an organization id gives none.
    if (!state.user || !state.organizationId)
        return std::nullopt;
    return OwnUserStamp{state.user->userId, *state.organizationId};
}

CubitBase* ProfileOwnUserIdentity::stateNotifier()
{
    return m_profile.get();
}
