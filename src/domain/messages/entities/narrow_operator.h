/*
 * Names the operators a narrow term can carry and ties each to its wire text through a
 * compile-time table.
 */
#pragma once

#include "core/enums/enum_table.h"

// The operator of one narrow term.
enum class NarrowOperator { dm, channel, isFilter, topic, has, sender, id };

template <>
struct EnumTraits<NarrowOperator> {
    static constexpr std::string_view typeName = "NarrowOperator";
    static constexpr bool integerWire = false;
    // A row holds the value, its name in code and its wire text. The two texts differ for
    // isFilter, which travels as "is"; a new operator needs its own row.
    static constexpr std::array entries = {
        EnumEntry<NarrowOperator>{NarrowOperator::dm, "dm", "dm"},
        EnumEntry<NarrowOperator>{NarrowOperator::channel, "channel", "channel"},
        EnumEntry<NarrowOperator>{NarrowOperator::isFilter, "isFilter", "is"},
        EnumEntry<NarrowOperator>{NarrowOperator::topic, "topic", "topic"},
        EnumEntry<NarrowOperator>{NarrowOperator::has, "has", "has"},
        EnumEntry<NarrowOperator>{NarrowOperator::sender, "sender", "sender"},
        EnumEntry<NarrowOperator>{NarrowOperator::id, "id", "id"}};
};
