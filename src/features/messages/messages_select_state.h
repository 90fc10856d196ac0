#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>

// The selected messages while selecting; outside selection mode the same
// list holds the messages waiting to be quoted into the next message sent.
struct MessagesSelectState {
    QList<MessageEntity> selectedMessages;
    bool isSelectMode = false;

    bool operator==(const MessagesSelectState&) const = default;
};
