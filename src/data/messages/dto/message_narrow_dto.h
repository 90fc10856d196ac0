#pragma once

#include "core/utils/ordered_json.h"
#include "domain/messages/entities/narrow_operand.h"

#include <QList>

struct MessageNarrowEntity;


// One narrow term on the wire: {"operator": ..., "operand": ...}, keys in that order.
struct MessageNarrowDto {
    QString op;
    NarrowOperand operand;

    OrderedJson toJson() const;
    // The compact JSON text of a narrow: an array of terms in list order.
    static QString listToJsonText(const QList<MessageNarrowDto>& narrow);
};

// The operator as its wire text.
MessageNarrowDto toDto(const MessageNarrowEntity& term);
