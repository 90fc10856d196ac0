/*
 * Ties the three presence values to their texts in one compile-time table; a value added to the
 * enum needs its own entry here as well.
 */
#pragma once

#include "core/enums/enum_table.h"

// A user's presence.
enum class PresenceStatus { idle, active, offline };

template <>
struct EnumTraits<PresenceStatus> {
    static constexpr std::string_view typeName = "PresenceStatus";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<PresenceStatus>{PresenceStatus::idle, "idle", "idle"},
        EnumEntry<PresenceStatus>{PresenceStatus::active, "active", "active"},
        EnumEntry<PresenceStatus>{PresenceStatus::offline, "offline", "offline"}};
};
