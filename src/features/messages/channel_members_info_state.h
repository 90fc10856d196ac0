#pragma once

#include "domain/users/entities/dm_user_entity.h"

#include <QList>

// The channel members panel's state: the start, the load, the members with
// their presence, or a failed load (the panel offers a retry).
struct ChannelMembersInfoState {
    enum class Kind { initial, loading, loaded, failure };

    Kind kind = Kind::initial;
    QList<DmUserEntity> users;  // loaded only

    // Members compare with their presence, which the user's own equality leaves out.
    friend bool operator==(const ChannelMembersInfoState& a, const ChannelMembersInfoState& b);
};
