/*
 * Pairs the two flag operations with their texts in a compile-time table; the type is distinct
 * from ReactionOp although the texts match.
 */
#pragma once

#include "core/enums/enum_table.h"

// Whether a flag change adds or removes the flag.
enum class UpdateMessageFlagsOp { add, remove };

template <>
struct EnumTraits<UpdateMessageFlagsOp> {
    static constexpr std::string_view typeName = "UpdateMessageFlagsOp";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<UpdateMessageFlagsOp>{UpdateMessageFlagsOp::add, "add", "add"},
        EnumEntry<UpdateMessageFlagsOp>{UpdateMessageFlagsOp::remove, "remove", "remove"}};
};
