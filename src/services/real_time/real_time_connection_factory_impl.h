#pragma once

#include "services/real_time/real_time_connection_factory.h"

#include <QHash>

class PerOrganizationHttpClientFactory;
class RealTimeEventsRepository;
class RealTimeRepositoryFactory;
class TokenStorage;

// One repository (and HTTP client) per base URL text, built on first use and
// kept: a connection rebuilt for the same URL reuses its predecessor's client.
// Building fails (ArgumentError) when the URL does not parse.
class RealTimeConnectionFactoryImpl : public RealTimeConnectionFactory {
public:
    RealTimeConnectionFactoryImpl(std::shared_ptr<TokenStorage> tokenStorage,
                                  std::shared_ptr<PerOrganizationHttpClientFactory> clientFactory,
                                  std::shared_ptr<RealTimeRepositoryFactory> repositoryFactory);

    std::shared_ptr<RegisterQueueUseCase> createRegisterQueueUseCase(const QString& baseUrl) override;
    std::shared_ptr<GetEventsByQueueIdUseCase> createGetEventsByQueueIdUseCase(const QString& baseUrl) override;
    std::shared_ptr<DeleteQueueUseCase> createDeleteQueueUseCase(const QString& baseUrl) override;

    std::shared_ptr<RealTimeEventsRepository> repositoryFor(const QString& baseUrl);

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
    std::shared_ptr<PerOrganizationHttpClientFactory> m_clientFactory;
    std::shared_ptr<RealTimeRepositoryFactory> m_repositoryFactory;
    QHash<QString, std::shared_ptr<RealTimeEventsRepository>> m_repositories;
};
