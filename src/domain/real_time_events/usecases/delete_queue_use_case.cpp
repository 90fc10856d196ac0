/*
 * Deletes an event queue through the repository, or finishes at once when there is none.
 */
#include "domain/real_time_events/usecases/delete_queue_use_case.h"

QCoro::Task<void> DeleteQueueUseCase::operator()(std::optional<QString> queueId,
                                                 std::shared_ptr<HttpCancelToken> cancel) const
{
    // Only an absent id stops here; an empty string would still be sent.
    if (!queueId)
        co_return;
    // Keeps the repository alive during the request.
    auto repository = m_repository;
    co_await repository->deleteQueue(*queueId, std::move(cancel));
}
