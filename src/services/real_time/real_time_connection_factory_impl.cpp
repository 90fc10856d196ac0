/*
 * Hands out the three queue use cases for a base URL, all resting on one cached repository. Each
 * create call goes through repositoryFor(), which builds the HTTP client and the repository on it
 * at first need, so registering, polling and deleting a queue share the same client. The use case
 * objects themselves are new on every call.
 */
#include "services/real_time/real_time_connection_factory_impl.h"

#include "domain/real_time_events/usecases/delete_queue_use_case.h"
#include "domain/real_time_events/usecases/get_events_by_queue_id_use_case.h"
#include "domain/real_time_events/usecases/register_queue_use_case.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/real_time/real_time_repository_factory.h"

RealTimeConnectionFactoryImpl::RealTimeConnectionFactoryImpl(
    std::shared_ptr<TokenStorage> tokenStorage, std::shared_ptr<PerOrganizationHttpClientFactory> clientFactory,
    std::shared_ptr<RealTimeRepositoryFactory> repositoryFactory)
    : m_tokenStorage(std::move(tokenStorage)),
      m_clientFactory(std::move(clientFactory)),
      m_repositoryFactory(std::move(repositoryFactory))
{
}

std::shared_ptr<RealTimeEventsRepository> RealTimeConnectionFactoryImpl::repositoryFor(const QString& baseUrl)
{
    // The key is the exact text: the same address with and without a trailing slash gets two
    // repositories.
    if (const auto found = m_repositories.constFind(baseUrl); found != m_repositories.constEnd())
        return found.value();
    // A build that throws leaves the cache unchanged, so the next call for that URL tries again.
    auto repository = m_repositoryFactory->create(m_clientFactory->build(baseUrl, m_tokenStorage));
    m_repositories.insert(baseUrl, repository);
    return repository;
}

std::shared_ptr<RegisterQueueUseCase> RealTimeConnectionFactoryImpl::createRegisterQueueUseCase(const QString& baseUrl)
{
    return std::make_shared<RegisterQueueUseCase>(repositoryFor(baseUrl));
}

std::shared_ptr<GetEventsByQueueIdUseCase>
RealTimeConnectionFactoryImpl::createGetEventsByQueueIdUseCase(const QString& baseUrl)
{
    return std::make_shared<GetEventsByQueueIdUseCase>(repositoryFor(baseUrl));
}

std::shared_ptr<DeleteQueueUseCase> RealTimeConnectionFactoryImpl::createDeleteQueueUseCase(const QString& baseUrl)
{
    return std::make_shared<DeleteQueueUseCase>(repositoryFor(baseUrl));
}
