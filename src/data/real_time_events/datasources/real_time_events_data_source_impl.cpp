/*
 * Unpacks the request entities into plain arguments for the API client and passes its results and
 * exceptions through unchanged.
 */
#include "data/real_time_events/datasources/real_time_events_data_source_impl.h"

#include "data/real_time_events/api/real_time_events_api_client.h"

RealTimeEventsDataSourceImpl::RealTimeEventsDataSourceImpl(std::shared_ptr<RealTimeEventsApiClient> api)
    : m_api(std::move(api))
{
}

QCoro::Task<RegisterQueueEntity> RealTimeEventsDataSourceImpl::registerQueue(RegisterQueueRequestBodyEntity body)
{
    // The local copy lives in the coroutine frame and keeps the client alive until the reply
    // arrives, even if this object is destroyed in the meantime. The other two methods do the
    // same.
    auto api = m_api;
    co_return co_await api->registerQueue(QStringList(body.eventTypes), true, true);
}

QCoro::Task<EventsByQueueIdResponseEntity>
RealTimeEventsDataSourceImpl::getEventsByQueueId(EventsByQueueIdRequestBodyEntity body)
{
    auto api = m_api;
    co_return co_await api->getEventsByQueueId(body.queueId, body.lastEventId, body.dontBlock, body.cancel);
}

QCoro::Task<void> RealTimeEventsDataSourceImpl::deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel)
{
    auto api = m_api;
    co_await api->deleteQueue(queueId, std::move(cancel));
}
