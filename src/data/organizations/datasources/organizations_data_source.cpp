/*
 * Fetches a server's settings with a single GET and parses the JSON reply.
 */
#include "data/organizations/datasources/organizations_data_source.h"

#include "core/http_adapters/http_client.h"

OrganizationsDataSource::OrganizationsDataSource(std::chrono::milliseconds timeout)
{
    HttpClientOptions options;
    // A server that never answers must not keep the link screen pending forever.
    options.receiveTimeout = timeout;
    m_client = std::make_shared<HttpClient>(options);
}

OrganizationsDataSource::~OrganizationsDataSource() = default;

QCoro::Task<ServerSettingsResponseDto> OrganizationsDataSource::getOrganizationSettings(QString baseUrl)
{
    // The copy keeps the client alive if this object is destroyed during the wait.
    auto client = m_client;
    QString url = baseUrl + QStringLiteral("/api/v1/server_settings");
    const HttpResponse response = co_await client->get(std::move(url));
    co_return ServerSettingsResponseDto::fromJson(response.jsonObject());
}
