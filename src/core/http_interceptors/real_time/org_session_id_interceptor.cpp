/*
 * Puts one organization's session cookie on the requests of a client tied to it and moves them to
 * the "/json" base. The two changes go together: without a stored session the base is left as it
 * was and only the language cookie is added. The session is read anew for each request to the
 * organization's origin.
 */
#include "core/http_interceptors/real_time/org_session_id_interceptor.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_request_options.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/token_storage/token_storage.h"
#include "core/utils/debug_inspection.h"

#include <QUrl>

OrgSessionIdInterceptor::OrgSessionIdInterceptor(std::shared_ptr<TokenStorage> tokenStorage,
                                                 QString organizationBaseUrl)
    : m_tokenStorage(std::move(tokenStorage)), m_organizationBaseUrl(std::move(organizationBaseUrl))
{
}

QCoro::Task<void> OrgSessionIdInterceptor::onRequest(HttpRequestOptions& options)
{
    try {
        std::optional<QString> cookie;
        // The origin is judged on the base as it arrived, before the rewrite below; a request to
        // another origin keeps both its base and its freedom from this cookie.
        if (CredentialHeaders::targetsScopeOrigin(options, m_organizationBaseUrl)) {
            const std::optional<QString> sessionId = co_await m_tokenStorage->getSessionId(m_organizationBaseUrl);
            if (CredentialHeaders::isPresent(sessionId)) {
                cookie = QStringLiteral("__Host-sessionid=") + *sessionId;
                // "/json" takes the place of "/api/v1" under the organization's
                // own path, as on the shared client.
                if (!options.baseUrl.endsWith(QLatin1String("/json"))) {
                    // Only the path is replaced, so the scheme, host and port stay. For an
                    // organization under "/team", "/team/api/v1" becomes "/team/json"; a second
                    // pass finds that ending and changes nothing.
                    QUrl base(options.baseUrl);
                    base.setPath(organizationPath(m_organizationBaseUrl) + QStringLiteral("/json"));
                    options.baseUrl = base.toString();
                }
            }
        }
        // `cookie` is empty when no session was found, and cookies set by an earlier interceptor
        // are kept.
        CredentialHeaders::applyCookies(options, cookie);
    } catch (...) {
        // The request goes on as far as it had been changed.
        DebugInspection::report(QStringLiteral("OrgSessionIdInterceptor"), std::current_exception());
    }
}
