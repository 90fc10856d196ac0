#pragma once

#include "domain/messages/entities/narrow_operand.h"
#include "domain/messages/entities/narrow_operator.h"

// One filter term of a history query.
struct MessageNarrowEntity {
    NarrowOperator op = NarrowOperator::channel;
    NarrowOperand operand;

    bool operator==(const MessageNarrowEntity&) const = default;
};
