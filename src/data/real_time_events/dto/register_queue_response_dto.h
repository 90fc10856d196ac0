#pragma once

#include "domain/real_time_events/entities/register_queue_entity.h"

#include <QJsonObject>

// The register reply: "queue_id", "msg", "result", "last_event_id" required;
// the realm's meeting server, stream limits, user topics, the own user's
// id, the unread messages and the subscriptions' mute flags optional.
struct RegisterQueueResponseDto {
    static RegisterQueueEntity fromJson(const QJsonObject& json);
};
