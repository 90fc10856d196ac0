#pragma once

#include "core/enums/enum_table.h"

// A flag of a message that the client changes.
enum class MessageFlag { read, starred };

template <>
struct EnumTraits<MessageFlag> {
    static constexpr std::string_view typeName = "MessageFlag";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<MessageFlag>{MessageFlag::read, "read", "read"},
        EnumEntry<MessageFlag>{MessageFlag::starred, "starred", "starred"}};
};
