#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/channels/entities/channel_requests.h"
#include "domain/channels/entities/topic_entity.h"
#include "features/chat/chat_common_state.h"

#include <optional>

// The open channel, or one topic of it. The read-mark ids wait in the
// holder, not here.
struct ChannelChatState : ChatCommonState {
    std::optional<StreamEntity> channel;
    // Absent while the whole channel is shown.
    std::optional<TopicEntity> topic;
    // The first page is loading.
    bool isMessagesPending = false;
    // Subscribers, the authors of the newest messages first.
    OrderedIdSet channelMembers;

    friend bool operator==(const ChannelChatState& a, const ChannelChatState& b);
};
