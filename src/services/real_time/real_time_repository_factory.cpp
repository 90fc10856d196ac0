/*
 * Wraps the given HTTP client in an API client, that in a data source and that in a repository;
 * each layer owns the one below, so the returned pointer keeps the chain alive.
 */
#include "services/real_time/real_time_repository_factory.h"

#include "data/real_time_events/api/real_time_events_api_client.h"
#include "data/real_time_events/datasources/real_time_events_data_source_impl.h"
#include "data/real_time_events/repositories_impl/real_time_events_repository_impl.h"

std::shared_ptr<RealTimeEventsRepository> RealTimeRepositoryFactory::create(std::shared_ptr<HttpClient> client) const
{
    auto api = std::make_shared<RealTimeEventsApiClient>(std::move(client));
    auto dataSource = std::make_shared<RealTimeEventsDataSourceImpl>(std::move(api));
    return std::make_shared<RealTimeEventsRepositoryImpl>(std::move(dataSource));
}
