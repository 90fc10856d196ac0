/*
 * Maps the two draft kinds to and from their wire texts through enum_table.h.
 */
#pragma once

#include "core/enums/enum_table.h"

// The conversation kind of a server draft.
enum class DraftType { stream, private_ };

template <>
struct EnumTraits<DraftType> {
    static constexpr std::string_view typeName = "DraftType";
    static constexpr bool integerWire = false;
    // `private` is a C++ keyword, hence the underscore in the member alone.
    static constexpr std::array entries = {
        EnumEntry<DraftType>{DraftType::stream, "stream", "stream"},
        EnumEntry<DraftType>{DraftType::private_, "private", "private"}};
};
