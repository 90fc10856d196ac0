#pragma once

#include "domain/real_time_events/entities/events_by_queue_id_response_entity.h"

#include <QJsonObject>

// An events reply: "result" and "msg" required, "queue_id" optional, "events"
// absent or null meaning none. Events are read one by one: one that cannot be
// read goes to the debug inspection hook and is skipped, so it never costs the
// others; its id (when it has one) still counts toward the batch's last id.
struct EventsByQueueIdResponseDto {
    static EventsByQueueIdResponseEntity fromJson(const QJsonObject& json);
};
