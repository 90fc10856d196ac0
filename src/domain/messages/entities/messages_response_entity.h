#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>

// A history window, oldest first.
struct MessagesResponseEntity {
    QList<MessageEntity> messages;
    bool foundOldest = false;
};
