/*
 * Declares the repository that the domain layer sees, backed by a data source it shares ownership
 * of.
 */
#pragma once

#include "domain/real_time_events/repositories/real_time_events_repository.h"

#include <memory>

class RealTimeEventsDataSource;

class RealTimeEventsRepositoryImpl : public RealTimeEventsRepository {
public:
    /* Stores the data source without checking it, so a null pointer would only show at the first
       call. */
    explicit RealTimeEventsRepositoryImpl(std::shared_ptr<RealTimeEventsDataSource> dataSource);

    QCoro::Task<RegisterQueueEntity> registerQueue(RegisterQueueRequestBodyEntity body) override;
    QCoro::Task<EventsByQueueIdResponseEntity> getEventsByQueueId(EventsByQueueIdRequestBodyEntity body) override;
    QCoro::Task<void> deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel) override;

private:
    std::shared_ptr<RealTimeEventsDataSource> m_dataSource;
};
