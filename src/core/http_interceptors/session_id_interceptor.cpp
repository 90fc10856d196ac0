/*
 * Looks up the web session of the request's organization, adds its cookie and moves the request to
 * the "/json" base. It has to run after `BaseUrlInterceptor`, which would otherwise set the base
 * back to "/api/v1". A failure inside the try block is logged and the request goes on.
 */
#include "core/http_interceptors/session_id_interceptor.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_request_options.h"
#include "core/http_adapters/organization_pin.h"
#include "core/http_interceptors/base_url_interceptor.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/utils/debug_inspection.h"
#include "core/token_storage/token_storage.h"

#include <QDebug>

SessionIdInterceptor::SessionIdInterceptor(std::shared_ptr<TokenStorage> tokenStorage)
    : m_tokenStorage(std::move(tokenStorage))
{
}

QCoro::Task<void> SessionIdInterceptor::onRequest(HttpRequestOptions& options)
{
    const QString scope = OrganizationPin::scopeOf(options);
    try {
        std::optional<QString> cookie;
        // No session is read for another origin, so neither the cookie nor the new base applies
        // there.
        if (CredentialHeaders::targetsScopeOrigin(options, scope)) {
            const std::optional<QString> sessionId = co_await m_tokenStorage->getSessionId(scope);
            if (CredentialHeaders::isPresent(sessionId)) {
                cookie = QStringLiteral("__Host-sessionid=") + *sessionId;
                // The base is rebuilt from the organization, not edited, so nothing of the former
                // one remains.
                if (!BaseUrlInterceptor::keepsOwnBase(options))
                    options.baseUrl = normalizeBaseUrl(scope) + QStringLiteral("/json");
            }
        }
        // Adds to the cookies already present, so a CSRF cookie set earlier survives.
        CredentialHeaders::applyCookies(options, cookie);
    } catch (...) {
        qWarning().noquote() << "TokenInterceptor error: " + DebugInspection::describe(std::current_exception());
    }
}
