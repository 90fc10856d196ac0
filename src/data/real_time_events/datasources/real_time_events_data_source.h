/*
 * Declares the three queue operations as an interface, so that the repository above it does not
 * depend on the HTTP client. A poll carries its cancel token inside the request body entity, while
 * a delete takes it as a separate argument.
 */
#pragma once

#include "domain/real_time_events/entities/events_by_queue_id_response_entity.h"
#include "domain/real_time_events/entities/queue_request_entities.h"
#include "domain/real_time_events/entities/register_queue_entity.h"

#include <QCoro/QCoroTask>
#include <memory>

// The event queue of one organization on the wire.
class RealTimeEventsDataSource {
public:
    virtual ~RealTimeEventsDataSource() = default;
    virtual QCoro::Task<RegisterQueueEntity> registerQueue(RegisterQueueRequestBodyEntity body) = 0;
    virtual QCoro::Task<EventsByQueueIdResponseEntity> getEventsByQueueId(EventsByQueueIdRequestBodyEntity body) = 0;
    virtual QCoro::Task<void> deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel) = 0;
};
