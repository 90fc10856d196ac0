/*
 * Builds a separate HTTP client for one organization, with the API address derived from the
 * organization's URL. build validates and composes that address first, so a bad URL throws before
 * a client exists, then adds the interceptors that carry the credentials, logging and, if set, the
 * stall watch. Clients from one factory share its logger and receive timeout.
 */
#include "services/real_time/per_organization_http_client_factory.h"

#include "core/config/reply_limits.h"
#include "core/errors/argument_error.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_interceptors/real_time/org_csrf_cookie_interceptor.h"
#include "core/http_interceptors/real_time/org_session_id_interceptor.h"
#include "core/http_interceptors/real_time/org_token_interceptor.h"
#include "core/http_interceptors/request_stall_interceptor.h"
#include "core/logger/logger_http_interceptor.h"

#include <QUrl>

PerOrganizationHttpClientFactory::PerOrganizationHttpClientFactory(std::shared_ptr<AppLogger> logger,
                                                                   std::chrono::milliseconds receiveTimeout)
    : m_logger(std::move(logger)), m_receiveTimeout(receiveTimeout)
{
}

QString PerOrganizationHttpClientFactory::composeBaseUrl(const QString& organizationBaseUrl)
{
    QUrl url(organizationBaseUrl.trimmed(), QUrl::StrictMode);
    // isValid() alone is not enough: a bare host name without a scheme parses as a valid relative
    // path, with both scheme and host empty.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw ArgumentError(QStringLiteral("Invalid organization URL: ") + organizationBaseUrl);
    // An organization served under a sub-path keeps it, as the shared client does.
    url.setPath(organizationPath(organizationBaseUrl) + QStringLiteral("/api/v1"));
    return url.toString();
}

std::shared_ptr<HttpClient> PerOrganizationHttpClientFactory::build(const QString& organizationBaseUrl,
                                                                    std::shared_ptr<TokenStorage> tokenStorage) const
{
    HttpClientOptions options;
    options.baseUrl = composeBaseUrl(organizationBaseUrl);
    options.receiveTimeout = m_receiveTimeout;
    // Its replies are JSON; the few that grow with the organization ask for more.
    options.maxBodyBytes = ReplyLimits::json;
    auto client = std::make_shared<HttpClient>(options);
    // The credential interceptors share one token storage and get the organization's URL as passed
    // in, not the composed address ending in "/api/v1".
    client->addInterceptor(std::make_shared<OrgTokenInterceptor>(tokenStorage, organizationBaseUrl));
    client->addInterceptor(std::make_shared<OrgSessionIdInterceptor>(tokenStorage, organizationBaseUrl));
    client->addInterceptor(std::make_shared<OrgCsrfCookieInterceptor>(tokenStorage, organizationBaseUrl));
    client->addInterceptor(std::make_shared<LoggerHttpInterceptor>(m_logger));
    // The stall watch is optional; without one, the client simply has one interceptor fewer.
    if (m_stallWatch)
        client->addInterceptor(std::make_shared<RequestStallInterceptor>(m_stallWatch));
    return client;
}
