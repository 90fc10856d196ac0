#pragma once

#include "features/messenger/messenger_cubit.h"

#include <optional>

namespace e2e {

// Copies, never pointers into the holder's list: the list is replaced on
// every event and load, so a kept pointer would dangle after the next wait.
inline std::optional<ChatEntity> chatTitled(const MessengerCubit& holder, const QString& title)
{
    for (const ChatEntity& chat : holder.state().chats) {
        if (chat.displayTitle == title)
            return chat;
    }
    return std::nullopt;
}

inline std::optional<ChatEntity> firstChatOf(const MessengerCubit& holder, ChatType type)
{
    for (const ChatEntity& chat : holder.state().chats) {
        if (chat.type == type)
            return chat;
    }
    return std::nullopt;
}

} // namespace e2e
