#pragma once

#include "domain/real_time_events/repositories/real_time_events_repository.h"

#include <memory>
#include <optional>

class HttpCancelToken;

// Without a queue id it does nothing. `cancel` (may be null) abandons the request.
class DeleteQueueUseCase {
public:
    explicit DeleteQueueUseCase(std::shared_ptr<RealTimeEventsRepository> repository)
        : m_repository(std::move(repository))
    {
    }

    QCoro::Task<void> operator()(std::optional<QString> queueId, std::shared_ptr<HttpCancelToken> cancel = nullptr) const;

private:
    std::shared_ptr<RealTimeEventsRepository> m_repository;
};
