/*
 * Fetches the next batch of a queue's events through the repository.
 */
#include "domain/real_time_events/usecases/get_events_by_queue_id_use_case.h"

QCoro::Task<EventsByQueueIdResponseEntity> GetEventsByQueueIdUseCase::operator()(EventsByQueueIdRequestBodyEntity body) const
{
    // A long poll can stay suspended for long, so the frame holds its own reference.
    auto repository = m_repository;
    co_return co_await repository->getEventsByQueueId(std::move(body));
}
