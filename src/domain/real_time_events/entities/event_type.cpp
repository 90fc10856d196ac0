#include "domain/real_time_events/entities/event_type.h"

EventType eventTypeFromWire(QStringView wire)
{
    const QByteArray text = wire.toUtf8();
    const std::string_view view(text.constData(), size_t(text.size()));
    for (const auto& entry : EnumTraits<EventType>::entries) {
        if (entry.wire == view)
            return entry.value;
    }
    return EventType::unsupported;
}
