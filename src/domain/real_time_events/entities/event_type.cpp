/*
 * Maps an event's wire name to its type by searching the enum's table.
 */
#include "domain/real_time_events/entities/event_type.h"

EventType eventTypeFromWire(QStringView wire)
{
    for (const auto& entry : EnumTraits<EventType>::entries) {
        // The match is exact and case-sensitive: "delete_message" gives deleteMessage, while
        // "deleteMessage" falls through to unsupported.
        if (wire == QLatin1StringView(entry.wire.data(), qsizetype(entry.wire.size())))
            return entry.value;
    }
    return EventType::unsupported;
}
