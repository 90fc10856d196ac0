#pragma once

#include "core/enums/message_flag.h"
#include "core/enums/update_message_flags_op.h"
#include "core/http_adapters/http_query_value.h"
#include "data/messages/dto/message_narrow_dto.h"

struct UpdateMessagesFlagsNarrowRequestEntity;


// The flag change by narrow on the wire.
struct UpdateMessagesFlagsNarrowRequestDto {
    QString anchor;
    bool includeAnchor = false;
    qint64 numBefore = 0;
    qint64 numAfter = 1000;
    QList<MessageNarrowDto> narrow;
    UpdateMessageFlagsOp op = UpdateMessageFlagsOp::add;
    MessageFlag flag = MessageFlag::read;

    // anchor, include_anchor, num_before, num_after, narrow, op, flag.
    HttpQuery toQuery() const;
};

UpdateMessagesFlagsNarrowRequestDto toDto(const UpdateMessagesFlagsNarrowRequestEntity& request);
