#pragma once

#include "domain/real_time_events/entities/event_entities.h"

#include <QList>
#include <QString>
#include <optional>

// One reply of the events endpoint: the readable events in reply order, and
// the highest id of the batch (unreadable events included) so none is fetched twice.
struct EventsByQueueIdResponseEntity {
    QString result;
    QList<EventPtr> events;
    std::optional<QString> queueId;
    std::optional<qint64> lastId;
};
