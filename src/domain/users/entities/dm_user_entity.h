#pragma once

#include "core/enums/presence_status.h"
#include "core/utils/ordered_id_set.h"
#include "domain/users/entities/user_entity.h"

// A user in a direct-message or member list, with what the lists track
// beside the user. Equality is the user's: the unread set and the presence
// take no part in it.
struct DmUserEntity : UserEntity {
    OrderedIdSet unreadMessages;
    PresenceStatus presenceStatus = PresenceStatus::idle;
    // Seconds since the epoch; 0 while no presence is known.
    qint64 presenceTimestamp = 0;

    DmUserEntity copyWith(PresenceStatus status, qint64 timestamp) const
    {
        DmUserEntity copy = *this;
        copy.presenceStatus = status;
        copy.presenceTimestamp = timestamp;
        return copy;
    }
};
