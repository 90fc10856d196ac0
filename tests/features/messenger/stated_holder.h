#pragma once

#include "features/messenger/chat_fold.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_indexes.h"
#include "services/real_time/multi_polling_service.h"

#include <memory>

// A messenger holder whose state the test sets, listening to a hub the test
// emits events on (or to none).
struct StatedHolder : MessengerCubit {
    explicit StatedHolder(std::shared_ptr<MultiPollingService> hub = nullptr)
        : MessengerCubit([&] {
              MessengerCubitDependencies deps;
              deps.hub = std::move(hub);
              return deps;
          }())
    {
    }
    // Emitted as a state from outside the holder's own steps.
    void put(const MessengerState& next) { publishCounted(next); }
};

// A hub with no connections: the test emits its events by hand.
inline std::shared_ptr<MultiPollingService> bareHub()
{
    return std::make_shared<MultiPollingService>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The chat rows and the unread list the loads fold from the state's messages.
inline void foldMessages(MessengerState& state, std::optional<qint64> selfUserId)
{
    MessengerIndexes indexes;
    indexes.sync(MessengerState::initial(), state);
    ChatFold fold({}, {}, indexes, state.subscribedChannels, selfUserId);
    fold.fold(state.messages);
    state.chats = fold.takeChats();
    state.unreadMessages = fold.takeUnread();
}
