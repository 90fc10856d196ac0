/*
 * Looks up the CSRF token of the request's organization and puts it on the request as a cookie and
 * a header, with a matching Referer. Without a token, or for another origin, only the language
 * cookie is added. A failure inside the try block is logged and the request goes on.
 */
#include "core/http_interceptors/csrf_cookie_interceptor.h"

#include "core/http_adapters/http_request_options.h"
#include "core/http_adapters/organization_pin.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/utils/debug_inspection.h"
#include "core/token_storage/token_storage.h"

#include <QDebug>

CsrfCookieInterceptor::CsrfCookieInterceptor(std::shared_ptr<TokenStorage> tokenStorage)
    : m_tokenStorage(std::move(tokenStorage))
{
}

QCoro::Task<void> CsrfCookieInterceptor::onRequest(HttpRequestOptions& options)
{
    const QString scope = OrganizationPin::scopeOf(options);
    try {
        std::optional<QString> cookie;
        // Checked before the store is read, so a request to another origin never receives the
        // token.
        if (CredentialHeaders::targetsScopeOrigin(options, scope)) {
            const std::optional<QString> csrfToken = co_await m_tokenStorage->getCsrftoken(scope);
            if (CredentialHeaders::isPresent(csrfToken)) {
                // Django compares the cookie with the header, so both must come from the same
                // read.
                cookie = QStringLiteral("__Host-csrftoken=") + *csrfToken;
                options.setHeader("X-CSRFToken", csrfToken->toUtf8());
                options.setHeader("Referer", scope.toUtf8());
            }
        }
        // Skipped when the store throws, in which case even the language cookie is not added.
        CredentialHeaders::applyCookies(options, cookie);
    } catch (...) {
        qWarning().noquote() << "TokenInterceptor error: " + DebugInspection::describe(std::current_exception());
    }
}
