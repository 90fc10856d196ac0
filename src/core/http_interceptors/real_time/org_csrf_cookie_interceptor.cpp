/*
 * Puts one organization's CSRF token on the requests of a client tied to it. The organization is
 * fixed at construction instead of being read from each request, so one instance serves one
 * organization. The token is read from the store anew for each matching request, which lets a
 * changed token take effect without rebuilding the client.
 */
#include "core/http_interceptors/real_time/org_csrf_cookie_interceptor.h"

#include "core/http_adapters/http_request_options.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/token_storage/token_storage.h"
#include "core/utils/debug_inspection.h"

OrgCsrfCookieInterceptor::OrgCsrfCookieInterceptor(std::shared_ptr<TokenStorage> tokenStorage,
                                                   QString organizationBaseUrl)
    : m_tokenStorage(std::move(tokenStorage)), m_organizationBaseUrl(std::move(organizationBaseUrl))
{
}

QCoro::Task<void> OrgCsrfCookieInterceptor::onRequest(HttpRequestOptions& options)
{
    try {
        std::optional<QString> cookie;
        // For another origin the store is not read and `cookie` stays empty.
        if (CredentialHeaders::targetsScopeOrigin(options, m_organizationBaseUrl)) {
            const std::optional<QString> csrfToken = co_await m_tokenStorage->getCsrftoken(m_organizationBaseUrl);
            if (CredentialHeaders::isPresent(csrfToken)) {
                // Cookie and header take the same value, as Django's check needs the two to agree.
                cookie = QStringLiteral("__Host-csrftoken=") + *csrfToken;
                options.setHeader("X-CSRFToken", csrfToken->toUtf8());
                options.setHeader("Referer", m_organizationBaseUrl.toUtf8());
            }
        }
        // Runs with or without a token, so the language cookie is added either way unless the
        // store read threw.
        CredentialHeaders::applyCookies(options, cookie);
    } catch (...) {
        // The request goes on as far as it had been changed.
        DebugInspection::report(QStringLiteral("OrgCsrfCookieInterceptor"), std::current_exception());
    }
}
