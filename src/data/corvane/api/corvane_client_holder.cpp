/*
 * Creates the extension API client when it is first asked for, from the normalised organization
 * address plus the API path, and returns that same client on later calls.
 */
#include "data/corvane/api/corvane_client_holder.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "data/corvane/api/corvane_api_client.h"

CorvaneClientHolder::CorvaneClientHolder(std::shared_ptr<HttpClient> http, QString organizationBaseUrl)
    : m_http(std::move(http)), m_organization(normalizeBaseUrl(organizationBaseUrl))
{
}

std::shared_ptr<CorvaneApiClient> CorvaneClientHolder::client()
{
    if (!m_client)
        m_client = std::make_shared<CorvaneApiClient>(m_http, m_organization + QLatin1String(apiPath));
    return m_client;
}
