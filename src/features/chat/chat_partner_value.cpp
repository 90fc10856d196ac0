/*
 * Flattens the one user of a chat state into plain property values, leaving the defaults (not
 * present, id -1) when the state has no such user.
 */
#include "features/chat/chat_partner_value.h"

#include "features/chat/chat_state.h"

ChatPartnerValue ChatPartnerValue::from(const ChatState& state)
{
    ChatPartnerValue value;
    if (!state.userEntity)
        return value;
    const DmUserEntity& user = *state.userEntity;
    value.present = true;
    // Ids leave as double, which holds integers exactly up to 2^53.
    value.userId = double(user.userId);
    value.fullName = user.fullName;
    value.avatarUrl = user.avatarUrl.value_or(QString());
    value.isBot = user.isBot;
    value.isOwn = state.myUserId == user.userId;
    value.isOnline = user.presenceStatus == PresenceStatus::active;
    value.lastSeen = double(user.presenceTimestamp);
    value.isTyping = state.typingId == user.userId;
    return value;
}
