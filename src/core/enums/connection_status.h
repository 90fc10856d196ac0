/*
 * Lists the connection states with their texts for the lookups of enum_table.h.
 */
#pragma once

#include "core/enums/enum_table.h"

// The state of one organization's real-time connection; local only.
enum class ConnectionStatus { connecting, active, inactive };

template <>
struct EnumTraits<ConnectionStatus> {
    static constexpr std::string_view typeName = "ConnectionStatus";
    static constexpr bool integerWire = false;
    // enumValues follows this order, and enumToJson throws ArgumentError for a member without a
    // row, so a new state needs one here.
    static constexpr std::array entries = {
        EnumEntry<ConnectionStatus>{ConnectionStatus::connecting, "connecting", "connecting"},
        EnumEntry<ConnectionStatus>{ConnectionStatus::active, "active", "active"},
        EnumEntry<ConnectionStatus>{ConnectionStatus::inactive, "inactive", "inactive"}};
};
