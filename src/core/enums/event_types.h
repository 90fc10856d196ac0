#pragma once

#include "core/enums/enum_table.h"

// The event types asked for when an event queue is registered; they travel as member names.
enum class EventTypes { message, subscription, realm_user };

template <>
struct EnumTraits<EventTypes> {
    static constexpr std::string_view typeName = "EventTypes";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<EventTypes>{EventTypes::message, "message", "message"},
        EnumEntry<EventTypes>{EventTypes::subscription, "subscription", "subscription"},
        EnumEntry<EventTypes>{EventTypes::realm_user, "realm_user", "realm_user"}};
};
