/*
 * Stateless helpers that order users for display and build new id sets from a choice, leaving the
 * passed set unchanged.
 */
#include "features/messenger/view/user_picker.h"

QList<DmUserEntity> UserPicker::ordered(const QList<DmUserEntity>& filteredUsers, const OrderedIdSet& chosen)
{
    QList<DmUserEntity> first;
    QList<DmUserEntity> rest;
    for (const DmUserEntity& user : filteredUsers) {
        if (!user.isActive)
            continue;
        (chosen.contains(user.userId) ? first : rest).append(user);
    }
    return first + rest;
}

OrderedIdSet UserPicker::toggled(const OrderedIdSet& chosen, qint64 userId)
{
    OrderedIdSet next = chosen;
    // A refused insert means the id was already chosen, so it is removed: from 4, 9 a toggle of 9
    // leaves 4.
    if (!next.insert(userId))
        next.remove(userId);
    return next;
}

QList<qint64> UserPicker::channelSubscribers(const OrderedIdSet& chosen, qint64 ownUserId)
{
    return chosen.toList() + QList<qint64>{ownUserId};
}

OrderedIdSet UserPicker::chatMembers(const OrderedIdSet& chosen, qint64 ownUserId)
{
    // The own id is inserted into a set, so choosing oneself as well adds no second entry.
    OrderedIdSet members = chosen;
    members.insert(ownUserId);
    return members;
}
