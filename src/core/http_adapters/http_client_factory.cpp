/*
 * Assembles an HttpClient from fixed options and an ordered chain of interceptors. The pin
 * interceptor runs first and asks the organization source, so the steps behind it find the
 * organization already named in the request's extras. The three interceptors given the token
 * storage share one instance of it, and every client built shares the factory's logger and logout
 * hook.
 */
#include "core/http_adapters/http_client_factory.h"

#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/config/reply_limits.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_pin.h"
#include "core/http_interceptors/base_url_interceptor.h"
#include "core/http_interceptors/credential_guard_interceptor.h"
#include "core/http_interceptors/csrf_cookie_interceptor.h"
#include "core/http_interceptors/enum_interceptor.h"
#include "core/http_interceptors/request_stall_interceptor.h"
#include "core/http_interceptors/session_id_interceptor.h"
#include "core/http_interceptors/token_interceptor.h"
#include "core/logger/logger_http_interceptor.h"

HttpClientFactory::HttpClientFactory(std::shared_ptr<AppLogger> logger, std::shared_ptr<LogoutHook> logoutHook,
                                     std::chrono::milliseconds receiveTimeout)
    : m_logger(std::move(logger)), m_logoutHook(std::move(logoutHook)), m_receiveTimeout(receiveTimeout)
{
}

std::shared_ptr<HttpClient> HttpClientFactory::build(OrganizationSource organization,
                                                     std::shared_ptr<TokenStorage> tokenStorage) const
{
    HttpClientOptions options;
    options.baseUrl = QString::fromLatin1(placeholderBaseUrl);
    options.receiveTimeout = m_receiveTimeout;
    // Its replies are JSON; the few that grow with the organization ask for more.
    options.maxBodyBytes = ReplyLimits::json;
    auto client = std::make_shared<HttpClient>(options);
    // Must stay first: each later interceptor sees the options as the earlier ones left them, and
    // the organization has to be named before a base URL or credentials are chosen for it.
    client->addInterceptor(std::make_shared<OrganizationPinInterceptor>(std::move(organization)));
    client->addInterceptor(std::make_shared<BaseUrlInterceptor>());
    client->addInterceptor(std::make_shared<TokenInterceptor>(tokenStorage, m_logoutHook));
    client->addInterceptor(std::make_shared<SessionIdInterceptor>(tokenStorage));
    client->addInterceptor(std::make_shared<CsrfCookieInterceptor>(tokenStorage));
    client->addInterceptor(std::make_shared<CredentialGuardInterceptor>());
    client->addInterceptor(std::make_shared<EnumInterceptor>());
    client->addInterceptor(std::make_shared<LoggerHttpInterceptor>(m_logger));
    // The watch is read here, once per build: a client built before setStallWatch() was called
    // gets no stall interceptor and does not gain one later.
    if (m_stallWatch)
        client->addInterceptor(std::make_shared<RequestStallInterceptor>(m_stallWatch));
    return client;
}

std::shared_ptr<HttpClient> HttpClientFactory::buildShared(std::shared_ptr<PreferencesStore> preferences,
                                                           std::shared_ptr<TokenStorage> tokenStorage) const
{
    // The lambda shares ownership of the preferences and reads them at each call, so a changed
    // preference applies to the next request. A missing one gives an empty string, for which the
    // pin interceptor adds no pin.
    return build(
        [preferences] {
            return preferences->getString(QString::fromLatin1(AppConstants::baseUrlKey)).value_or(QString());
        },
        std::move(tokenStorage));
}
