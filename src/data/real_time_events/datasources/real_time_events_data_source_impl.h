/*
 * Declares the data source that answers the queue interface through an API client it shares
 * ownership of.
 */
#pragma once

#include "data/real_time_events/datasources/real_time_events_data_source.h"

#include <memory>

class RealTimeEventsApiClient;

// Registers with Markdown rendering and simplified presence events on.
class RealTimeEventsDataSourceImpl : public RealTimeEventsDataSource {
public:
    // The client is used without a null check, so it must not be null when a method is called.
    explicit RealTimeEventsDataSourceImpl(std::shared_ptr<RealTimeEventsApiClient> api);

    QCoro::Task<RegisterQueueEntity> registerQueue(RegisterQueueRequestBodyEntity body) override;
    QCoro::Task<EventsByQueueIdResponseEntity> getEventsByQueueId(EventsByQueueIdRequestBodyEntity body) override;
    QCoro::Task<void> deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel) override;

private:
    std::shared_ptr<RealTimeEventsApiClient> m_api;
};
