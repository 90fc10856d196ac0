#pragma once

#include <memory>

class HttpClient;
class RealTimeEventsRepository;

// Builds the event-queue chain (REST client, data source, repository) on one HTTP client.
class RealTimeRepositoryFactory {
public:
    virtual ~RealTimeRepositoryFactory() = default;
    virtual std::shared_ptr<RealTimeEventsRepository> create(std::shared_ptr<HttpClient> client) const;
};
