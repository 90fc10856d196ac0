#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/users/entities/dm_user_entity.h"
#include "features/chat/chat_common_state.h"

#include <QList>
#include <optional>

// The open direct or group conversation. The read-mark ids wait in the
// holder, not here.
struct ChatState : ChatCommonState {
    // Every user id of the conversation as it was opened, the own id included.
    std::optional<OrderedIdSet> memberIds;
    std::optional<qint64> typingId;
    // The partner, or the own user in the conversation with oneself.
    std::optional<DmUserEntity> userEntity;
    // The members of a group conversation, the own user included.
    std::optional<QList<DmUserEntity>> groupUsers;

    friend bool operator==(const ChatState& a, const ChatState& b);
};
