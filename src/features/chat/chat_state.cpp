/*
 * Compares two chat states field by field, including the presence details that user equality
 * leaves out, so a partner going idle makes the states unequal.
 */
#include "features/chat/chat_state.h"

namespace {

// Users compare by the user alone; the header also shows the presence.
bool sameDmUser(const DmUserEntity& a, const DmUserEntity& b)
{
    return a == b && a.presenceStatus == b.presenceStatus && a.presenceTimestamp == b.presenceTimestamp;
}

bool sameDmUsers(const std::optional<QList<DmUserEntity>>& a, const std::optional<QList<DmUserEntity>>& b)
{
    // An unset list differs from an empty one; past this check both are set or both unset.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return std::equal(a->cbegin(), a->cend(), b->cbegin(), b->cend(), sameDmUser);
}

} // namespace

bool operator==(const ChatState& a, const ChatState& b)
{
    const bool sameMembers = a.memberIds.has_value() == b.memberIds.has_value()
        && (!a.memberIds || a.memberIds->sameOrder(*b.memberIds));
    const bool samePartner = a.userEntity.has_value() == b.userEntity.has_value()
        && (!a.userEntity || sameDmUser(*a.userEntity, *b.userEntity));
    // The casts select the base's comparison; without them this operator would call itself
    // endlessly.
    return static_cast<const ChatCommonState&>(a) == static_cast<const ChatCommonState&>(b) && sameMembers
        && a.typingId == b.typingId && samePartner && sameDmUsers(a.groupUsers, b.groupUsers);
}
