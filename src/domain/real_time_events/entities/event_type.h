/*
 * Defines the kinds of queue events and the table that ties each to its names. eventTypeFromWire()
 * searches that table, so the enum and the table have to change together.
 */
#pragma once

#include "core/enums/enum_table.h"

// The kind of one event of an event queue; anything the client does not read is `unsupported`.
enum class EventType {
    typing,
    message,
    // Has its own type, but no event record of its own: it shares UnsupportedEventEntity.
    heartbeat,
    presence,
    updateMessageFlags,
    reaction,
    deleteMessage,
    updateMessage,
    subscription,
    userTopic,
    // Also the default of EventEntity::type and the result for a wire name that the table lacks.
    unsupported
};

template <>
struct EnumTraits<EventType> {
    static constexpr std::string_view typeName = "EventType";
    static constexpr bool integerWire = false;
    // Each row holds the enumerator, its C++ name and its wire name. An enumerator without a row
    // still compiles, but its wire name would then be read as unsupported. The array takes its
    // size from the rows.
    static constexpr std::array entries = {
        EnumEntry<EventType>{EventType::typing, "typing", "typing"},
        EnumEntry<EventType>{EventType::message, "message", "message"},
        EnumEntry<EventType>{EventType::heartbeat, "heartbeat", "heartbeat"},
        EnumEntry<EventType>{EventType::presence, "presence", "presence"},
        EnumEntry<EventType>{EventType::updateMessageFlags, "updateMessageFlags", "update_message_flags"},
        EnumEntry<EventType>{EventType::reaction, "reaction", "reaction"},
        EnumEntry<EventType>{EventType::deleteMessage, "deleteMessage", "delete_message"},
        EnumEntry<EventType>{EventType::updateMessage, "updateMessage", "update_message"},
        EnumEntry<EventType>{EventType::subscription, "subscription", "subscription"},
        EnumEntry<EventType>{EventType::userTopic, "userTopic", "user_topic"},
        EnumEntry<EventType>{EventType::unsupported, "unsupported", "unsupported"}};
};

// The wire name's type, `unsupported` for any other text.
EventType eventTypeFromWire(QStringView wire);
