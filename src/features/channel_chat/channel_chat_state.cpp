#include "features/channel_chat/channel_chat_state.h"

bool operator==(const ChannelChatState& a, const ChannelChatState& b)
{
    // Topics are equal by name; the member order is the mention ranking.
    return static_cast<const ChatCommonState&>(a) == static_cast<const ChatCommonState&>(b)
        && a.channel == b.channel && a.topic == b.topic && a.isMessagesPending == b.isMessagesPending
        && a.channelMembers.sameOrder(b.channelMembers);
}
