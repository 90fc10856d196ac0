#pragma once

#include "core/enums/send_message_type.h"

#include <QList>
#include <QString>
#include <optional>

// A new message: to people (their user ids) or to a channel topic (the channel id).
struct SendMessageRequestEntity {
    SendMessageType type = SendMessageType::stream;
    QList<qint64> to;
    QString content;
    std::optional<QString> topicName;
    std::optional<qint64> streamId;
    // The sender's event queue and its own name for this message: the
    // queue's message event then carries the name back, so the sender knows
    // its own message whatever became of the reply. Both or neither.
    std::optional<QString> queueId;
    std::optional<QString> localId;
};
