#pragma once

#include "domain/messages/entities/narrow_operand.h"
#include "domain/messages/entities/narrow_operator.h"

struct MessageNarrowDto;

// One filter term of a history query.
struct MessageNarrowEntity {
    NarrowOperator op = NarrowOperator::channel;
    NarrowOperand operand;

    MessageNarrowDto toDto() const;

    bool operator==(const MessageNarrowEntity&) const = default;
};
