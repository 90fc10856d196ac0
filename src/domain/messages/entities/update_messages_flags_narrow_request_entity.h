#pragma once

#include "core/enums/message_flag.h"
#include "core/enums/update_message_flags_op.h"
#include "domain/messages/entities/message_anchor.h"
#include "domain/messages/entities/message_narrow_entity.h"

#include <QList>

// A flag change over every message of a narrow, one window at a time.
struct UpdateMessagesFlagsNarrowRequestEntity {
    MessageAnchor anchor = MessageAnchor::oldest();
    bool includeAnchor = false;
    qint64 numBefore = 0;
    qint64 numAfter = 1000;
    QList<MessageNarrowEntity> narrow;
    UpdateMessageFlagsOp op = UpdateMessageFlagsOp::add;
    MessageFlag flag = MessageFlag::read;
};
