/*
 * Lists the emoji kinds with the wire text of each, in the table that reaction parsing searches.
 */
#pragma once

#include "core/enums/enum_table.h"

// The kind of emoji a reaction uses.
enum class ReactionType { unicode, realm, zulip };

template <>
struct EnumTraits<ReactionType> {
    static constexpr std::string_view typeName = "ReactionType";
    static constexpr bool integerWire = false;
    // The columns are the value, its name in code and its wire text.
    static constexpr std::array entries = {
        EnumEntry<ReactionType>{ReactionType::unicode, "unicode", "unicode_emoji"},
        EnumEntry<ReactionType>{ReactionType::realm, "realm", "realm_emoji"},
        EnumEntry<ReactionType>{ReactionType::zulip, "zulip", "zulip_extra_emoji"}};
};
