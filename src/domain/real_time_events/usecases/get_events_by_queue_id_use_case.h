/*
 * Wraps the repository's event fetch in a callable object.
 */
#pragma once

#include "domain/real_time_events/repositories/real_time_events_repository.h"

#include <memory>

/* One call makes one fetch; the caller repeats it, passing the reply's lastId as the next
   lastEventId. */
class GetEventsByQueueIdUseCase {
public:
    explicit GetEventsByQueueIdUseCase(std::shared_ptr<RealTimeEventsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<EventsByQueueIdResponseEntity> operator()(EventsByQueueIdRequestBodyEntity body) const;

private:
    std::shared_ptr<RealTimeEventsRepository> m_repository;
};
