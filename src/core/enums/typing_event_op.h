/*
 * Pairs both typing operations with their texts in a compile-time table, where the two strings of
 * an entry are the same.
 */
#pragma once

#include "core/enums/enum_table.h"

// Whether someone started or stopped typing.
enum class TypingEventOp { start, stop };

template <>
struct EnumTraits<TypingEventOp> {
    static constexpr std::string_view typeName = "TypingEventOp";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<TypingEventOp>{TypingEventOp::start, "start", "start"},
        EnumEntry<TypingEventOp>{TypingEventOp::stop, "stop", "stop"}};
};
