/*
 * Forwards each queue operation to the data source, adding no retry, caching or error handling, so
 * its exceptions reach the caller as they are.
 */
#include "data/real_time_events/repositories_impl/real_time_events_repository_impl.h"

#include "data/real_time_events/datasources/real_time_events_data_source.h"

RealTimeEventsRepositoryImpl::RealTimeEventsRepositoryImpl(std::shared_ptr<RealTimeEventsDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
}

QCoro::Task<RegisterQueueEntity> RealTimeEventsRepositoryImpl::registerQueue(RegisterQueueRequestBodyEntity body)
{
    // Holding a copy in the coroutine frame keeps the data source alive across the await, even if
    // the repository is released first. The other two methods rely on the same copy.
    auto source = m_dataSource;
    co_return co_await source->registerQueue(std::move(body));
}

QCoro::Task<EventsByQueueIdResponseEntity>
RealTimeEventsRepositoryImpl::getEventsByQueueId(EventsByQueueIdRequestBodyEntity body)
{
    auto source = m_dataSource;
    co_return co_await source->getEventsByQueueId(std::move(body));
}

QCoro::Task<void> RealTimeEventsRepositoryImpl::deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel)
{
    auto source = m_dataSource;
    co_await source->deleteQueue(std::move(queueId), std::move(cancel));
}
