/*
 * Lists the two places of typing with their texts at compile time; it has no channel value, unlike
 * SendMessageType.
 */
#pragma once

#include "core/enums/enum_table.h"

// Where someone is typing.
enum class TypingMessageType { direct, stream };

template <>
struct EnumTraits<TypingMessageType> {
    static constexpr std::string_view typeName = "TypingMessageType";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<TypingMessageType>{TypingMessageType::direct, "direct", "direct"},
        EnumEntry<TypingMessageType>{TypingMessageType::stream, "stream", "stream"}};
};
