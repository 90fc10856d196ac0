/*
 * Registers an event queue and returns its id with the initial organization values.
 */
#include "domain/real_time_events/usecases/register_queue_use_case.h"

QCoro::Task<RegisterQueueEntity> RegisterQueueUseCase::operator()(RegisterQueueRequestBodyEntity body) const
{
    // Keeps the repository alive until the registration is answered.
    auto repository = m_repository;
    co_return co_await repository->registerQueue(std::move(body));
}
