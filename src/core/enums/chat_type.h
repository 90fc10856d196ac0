/*
 * Ties the three chat-list row kinds to their texts, so the templates of enum_table.h can turn a
 * kind into text or JSON and back.
 */
#pragma once

#include "core/enums/enum_table.h"

// The kind of a chat-list row; local only.
enum class ChatType { channel, direct, groupDirect };

template <>
struct EnumTraits<ChatType> {
    static constexpr std::string_view typeName = "ChatType";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<ChatType>{ChatType::channel, "channel", "channel"},
        EnumEntry<ChatType>{ChatType::direct, "direct", "direct"},
        EnumEntry<ChatType>{ChatType::groupDirect, "groupDirect", "groupDirect"}};
};
