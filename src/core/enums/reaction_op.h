#pragma once

#include "core/enums/enum_table.h"

// Whether a reaction event adds or removes a reaction.
enum class ReactionOp { add, remove };

template <>
struct EnumTraits<ReactionOp> {
    static constexpr std::string_view typeName = "ReactionOp";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<ReactionOp>{ReactionOp::add, "add", "add"},
        EnumEntry<ReactionOp>{ReactionOp::remove, "remove", "remove"}};
};
