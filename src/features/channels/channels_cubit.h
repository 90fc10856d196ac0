#pragma once

#include "core/state/cubit.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/channels/channels_state.h"

#include <memory>

class RealTimeService;

// Keeps the channel list's unread ids current from the events of
// RealTimeService. An event naming a channel or topic that is not in the
// list changes nothing.
class ChannelsCubit : public Cubit<ChannelsState> {
    Q_OBJECT
public:
    explicit ChannelsCubit(std::shared_ptr<RealTimeService> service, ChannelsState initial = {},
                           QObject* parent = nullptr);

    void onMessage(const MessageEventPtr& event);
    void onMessageFlags(const UpdateMessageFlagsEventPtr& event);
    void onDeleteMessage(const DeleteMessageEventPtr& event);
    // A mute change emits the changed list, then the list with muted
    // channels after the others (each group in its order).
    void onSubscription(const SubscriptionEventPtr& event);

private:
    std::shared_ptr<RealTimeService> m_service;
};
