/*
 * Names the organization on a request and keeps one client per organization. The name travels in
 * the request's extras, where the interceptor writes it and scopeOf() and organizationOf() read it
 * back. A pinned client runs its own pin interceptor ahead of the shared client's, so its pin is
 * the one that holds.
 */
#include "core/http_adapters/organization_pin.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_request_options.h"

QString OrganizationPin::scopeOf(const HttpRequestOptions& options)
{
    return options.extra.value(QString::fromLatin1(extraKey)).toString();
}

QString OrganizationPin::organizationOf(const HttpRequestOptions& options)
{
    const QString pinned = scopeOf(options);
    if (!pinned.isEmpty())
        return pinned;
    QString base = normalizeBaseUrl(options.baseUrl);
    for (const QLatin1String api : {QLatin1String("/api/v1"), QLatin1String("/json")}) {
        if (base.endsWith(api)) {
            base.chop(api.size());
            return base;
        }
    }
    return QString();
}

OrganizationPinInterceptor::OrganizationPinInterceptor(QString organizationBaseUrl)
    : m_source([base = normalizeBaseUrl(organizationBaseUrl)] { return base; })
{
}

OrganizationPinInterceptor::OrganizationPinInterceptor(Source source) : m_source(std::move(source)) {}

QCoro::Task<void> OrganizationPinInterceptor::onRequest(HttpRequestOptions& options)
{
    const QString key = QString::fromLatin1(OrganizationPin::extraKey);
    // A pin already present wins, and the source is then not even asked.
    if (!options.extra.value(key).toString().isEmpty() || !m_source)
        co_return;
    const QString base = normalizeBaseUrl(m_source());
    if (!base.isEmpty())
        options.extra.insert(key, base);
}

PinnedHttpClients::PinnedHttpClients(std::shared_ptr<HttpClient> shared) : m_shared(std::move(shared)) {}

PinnedHttpClients::~PinnedHttpClients() = default;

std::shared_ptr<HttpClient> PinnedHttpClients::clientFor(const QString& organizationBaseUrl)
{
    const QString key = normalizeBaseUrl(organizationBaseUrl);
    // operator[] inserts a null entry for a new key, and assigning through the reference stores
    // the client. The reference holds because the map is not touched again before the return.
    std::shared_ptr<HttpClient>& client = m_clients[key];
    if (!client) {
        client = std::make_shared<HttpClient>(m_shared->options());
        // Added before the shared interceptors, whose own pin step then finds the extra set and
        // leaves it. The interceptor objects are shared, but the list and options are copied here:
        // later changes to the shared client do not reach this one.
        client->addInterceptor(std::make_shared<OrganizationPinInterceptor>(key));
        for (const std::shared_ptr<HttpInterceptor>& interceptor : m_shared->interceptors())
            client->addInterceptor(interceptor);
    }
    return client;
}
