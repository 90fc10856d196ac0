/*
 * Reads a poll reply into a list of events and the highest event id seen. The outer fields are
 * strict and throw, while each event is parsed inside its own try block. An event that fails is
 * reported and skipped, but its id still raises lastId, so the position in the queue moves past
 * it.
 */
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/json_integer.h"
#include "core/utils/json_reader.h"
#include "data/real_time_events/dto/event_dto.h"

namespace {

// The raw id of an event object, whatever else is wrong with it.
std::optional<qint64> rawId(const QJsonValue& element)
{
    // An element that is not an object becomes an empty one here, so the lookup finds no id and
    // does not throw.
    return JsonInteger::truncated(element.toObject().value(QStringLiteral("id")));
}

} // namespace

EventsByQueueIdResponseEntity EventsByQueueIdResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    EventsByQueueIdResponseEntity entity;
    entity.result = reader.requireString(QStringLiteral("result"));
    reader.requireString(QStringLiteral("msg"));
    entity.queueId = reader.optionalString(QStringLiteral("queue_id"));
    const auto events = reader.optionalArray(QStringLiteral("events"));
    if (!events)
        return entity;
    entity.events.reserve(events->size());
    for (qsizetype i = 0; i < events->size(); ++i) {
        const QJsonValue element = events->at(i);
        try {
            if (!element.isObject())
                JsonReader(QJsonObject(), QStringLiteral("events[%1]").arg(i)).fail(QString(), "an object", element);
            EventPtr event = EventDto::parse(JsonReader(element.toObject()));
            // The maximum is kept, so the order of events does not matter: ids 5, 9, 7 give 9.
            // Without any readable id, lastId stays empty.
            entity.lastId = entity.lastId ? std::max(*entity.lastId, event->id) : event->id;
            entity.events.append(std::move(event));
        } catch (...) {
            // If good events reached 12 and the broken one has id 15, lastId becomes 15.
            if (const auto id = rawId(element))
                entity.lastId = entity.lastId ? std::max(*entity.lastId, *id) : *id;
            // The element's index is named here, not built for every event that reads fine.
            DebugInspection::report(QStringLiteral("EventsByQueueIdResponseDto events[%1]").arg(i),
                                    std::current_exception());
        }
    }
    return entity;
}
