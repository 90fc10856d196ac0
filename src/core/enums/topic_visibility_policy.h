/*
 * Maps the four visibility policies to numbers kept as digit strings, "0" to "3", with integerWire
 * set to true. The numbers are written out, so reordering the enumerators does not change them.
 */
#pragma once

#include "core/enums/enum_table.h"

// The own visibility policy of a topic; integers on the wire.
enum class TopicVisibilityPolicy { none, muted, unmuted, followed };

template <>
struct EnumTraits<TopicVisibilityPolicy> {
    static constexpr std::string_view typeName = "TopicVisibilityPolicy";
    static constexpr bool integerWire = true;
    static constexpr std::array entries = {
        EnumEntry<TopicVisibilityPolicy>{TopicVisibilityPolicy::none, "none", "0"},
        EnumEntry<TopicVisibilityPolicy>{TopicVisibilityPolicy::muted, "muted", "1"},
        EnumEntry<TopicVisibilityPolicy>{TopicVisibilityPolicy::unmuted, "unmuted", "2"},
        EnumEntry<TopicVisibilityPolicy>{TopicVisibilityPolicy::followed, "followed", "3"}};
};
