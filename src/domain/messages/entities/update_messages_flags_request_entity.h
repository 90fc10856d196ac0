#pragma once

#include "core/enums/message_flag.h"
#include "core/enums/update_message_flags_op.h"

#include <QList>

// Adds or removes one flag on the given messages.
struct UpdateMessagesFlagsRequestEntity {
    QList<qint64> messages;
    UpdateMessageFlagsOp op = UpdateMessageFlagsOp::add;
    MessageFlag flag = MessageFlag::read;
};
