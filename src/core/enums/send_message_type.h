/*
 * Gives the three recipient kinds their texts in one compile-time table. Stream and channel are
 * separate values with separate texts, so neither can stand in for the other.
 */
#pragma once

#include "core/enums/enum_table.h"

// The recipient kind of an outgoing message.
enum class SendMessageType { direct, stream, channel };

template <>
struct EnumTraits<SendMessageType> {
    static constexpr std::string_view typeName = "SendMessageType";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<SendMessageType>{SendMessageType::direct, "direct", "direct"},
        EnumEntry<SendMessageType>{SendMessageType::stream, "stream", "stream"},
        EnumEntry<SendMessageType>{SendMessageType::channel, "channel", "channel"}};
};
