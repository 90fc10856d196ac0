#include "core/http_adapters/organization_pin.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_request_options.h"

QString OrganizationPin::scopeOf(const HttpRequestOptions& options, const QString& current)
{
    const QString pinned = options.extra.value(QString::fromLatin1(extraKey)).toString();
    return pinned.isEmpty() ? current : pinned;
}

OrganizationPinInterceptor::OrganizationPinInterceptor(QString organizationBaseUrl)
    : m_organizationBaseUrl(std::move(organizationBaseUrl))
{
}

QCoro::Task<void> OrganizationPinInterceptor::onRequest(HttpRequestOptions& options)
{
    options.extra.insert(QString::fromLatin1(OrganizationPin::extraKey), m_organizationBaseUrl);
    co_return;
}

PinnedHttpClients::PinnedHttpClients(std::shared_ptr<HttpClient> shared) : m_shared(std::move(shared)) {}

PinnedHttpClients::~PinnedHttpClients() = default;

std::shared_ptr<HttpClient> PinnedHttpClients::clientFor(const QString& organizationBaseUrl)
{
    const QString key = normalizeBaseUrl(organizationBaseUrl);
    std::shared_ptr<HttpClient>& client = m_clients[key];
    if (!client) {
        client = std::make_shared<HttpClient>(m_shared->options());
        client->addInterceptor(std::make_shared<OrganizationPinInterceptor>(key));
        for (const std::shared_ptr<HttpInterceptor>& interceptor : m_shared->interceptors())
            client->addInterceptor(interceptor);
    }
    return client;
}
