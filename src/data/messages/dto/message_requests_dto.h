#pragma once

#include "core/enums/message_flag.h"
#include "core/enums/send_message_type.h"
#include "core/enums/update_message_flags_op.h"

#include <QList>
#include <QString>
#include <optional>

// The wire forms of the simple message requests: the entities' fields as they are.
struct SingleMessageRequestDto {
    qint64 messageId = 0;
    bool applyMarkdown = false;  // always false: its one caller wants the raw text
};

struct SendMessageRequestDto {
    SendMessageType type = SendMessageType::stream;
    QList<qint64> to;
    QString content;
    std::optional<QString> topicName;
    std::optional<qint64> streamId;
    std::optional<QString> queueId;
    std::optional<QString> localId;
};

struct UpdateMessageRequestDto {
    qint64 messageId = 0;
    QString content;
};

struct DeleteMessageRequestDto {
    qint64 messageId = 0;
};

struct UpdateMessagesFlagsRequestDto {
    QList<qint64> messages;
    UpdateMessageFlagsOp op = UpdateMessageFlagsOp::add;
    MessageFlag flag = MessageFlag::read;
};

struct EmojiReactionRequestDto {
    qint64 messageId = 0;
    QString emojiName;
};
