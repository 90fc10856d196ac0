#include "data/corvane/api/corvane_client_holder.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "data/corvane/api/corvane_api_client.h"

CorvaneClientHolder::CorvaneClientHolder(std::shared_ptr<HttpClient> http, QString organizationBaseUrl)
    : m_http(std::move(http)), m_organization(normalizeBaseUrl(organizationBaseUrl))
{
}

std::shared_ptr<CorvaneApiClient> CorvaneClientHolder::client()
{
    const QString current = m_organization.isEmpty() ? AppConstants::baseUrl() : m_organization;
    if (m_client && m_builtFor == current)
        return m_client;
    if (!m_http)
        m_http = DependencyContainer::current().get<HttpClient>();
    m_builtFor = current;
    m_client = std::make_shared<CorvaneApiClient>(m_http, current + QLatin1String(apiPath));
    return m_client;
}
