#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/users/entities/dm_user_entity.h"

#include <QList>

// The user lists of the create dialogs and the member sets they hand on.
class UserPicker {
public:
    // The active users of `filteredUsers`: the chosen ones first, then the
    // others, each run in list order.
    static QList<DmUserEntity> ordered(const QList<DmUserEntity>& filteredUsers, const OrderedIdSet& chosen);
    // A tap on a row or its check box: chosen when it was not, else cleared.
    static OrderedIdSet toggled(const OrderedIdSet& chosen, qint64 userId);
    // A new channel's subscribers: the chosen in the order chosen, then the
    // own id, appended even when it was chosen too.
    static QList<qint64> channelSubscribers(const OrderedIdSet& chosen, qint64 ownUserId);
    // A new chat's members: the chosen, then the own id once.
    static OrderedIdSet chatMembers(const OrderedIdSet& chosen, qint64 ownUserId);
};
