#pragma once

#include "domain/channels/entities/channel_entity.h"
#include "domain/messages/entities/message_entity.h"

#include <QList>

// The subscribed channels with their unread ids, per channel and per topic,
// and the unread channel messages received. States never compare equal:
// every handler's emission reaches the listeners.
struct ChannelsState {
    QList<ChannelEntity> channels;
    QList<MessageEntity> unreadMessages;

    friend bool operator==(const ChannelsState&, const ChannelsState&) { return false; }
};
