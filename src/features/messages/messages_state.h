#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>

// The state of the message actions holder. It never changes: the actions
// change nothing locally, the conversations follow the server's events.
struct MessagesState {
    QList<MessageEntity> messages;

    bool operator==(const MessagesState&) const = default;
};
