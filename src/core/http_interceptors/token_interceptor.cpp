#include "core/http_interceptors/token_interceptor.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_request_options.h"
#include "core/http_adapters/organization_pin.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/utils/debug_inspection.h"
#include "core/token_storage/token_storage.h"

#include <QDebug>

TokenInterceptor::TokenInterceptor(std::shared_ptr<TokenStorage> tokenStorage, std::shared_ptr<LogoutHook> logoutHook)
    : m_tokenStorage(std::move(tokenStorage)), m_logoutHook(std::move(logoutHook))
{
}

QCoro::Task<void> TokenInterceptor::onRequest(HttpRequestOptions& options)
{
    const QString scope = OrganizationPin::scopeOf(options);
    try {
        if (!CredentialHeaders::targetsScopeOrigin(options, scope))
            co_return;
        const std::optional<QString> token = co_await m_tokenStorage->getToken(scope);
        CredentialHeaders::applyToken(options, token);
    } catch (...) {
        qWarning().noquote() << "TokenInterceptor error: " + DebugInspection::describe(std::current_exception());
    }
}

bool TokenInterceptor::isSessionExpiry(std::optional<int> status, const QString& path)
{
    if (!status || (*status != 401 && *status != 403 && *status != 419))
        return false;
    const QString lower = path.toLower();
    return !lower.contains(QLatin1String("/fetch_api_key")) && !lower.contains(QLatin1String("/server_settings"))
        && !lower.contains(QLatin1String("/accounts/login/"));
}

bool TokenInterceptor::carriedCredentials(const HttpRequestOptions& request)
{
    return !request.header("Authorization").isEmpty()
        || QString::fromUtf8(request.header("Cookie")).contains(QLatin1String("__Host-sessionid="));
}

QCoro::Task<void> TokenInterceptor::onError(const HttpException& error)
{
    // Judged on the hop that met the refusal: after a redirect to another
    // origin that hop carried no credential, and its 401 says nothing of ours.
    // Only a refused credential ends a session. An organization just added
    // answers 401 to what is asked of it before its sign-in; signing out then
    // would delete the credentials the sign-in is about to store.
    if (!m_logoutHook || !error.request() || !carriedCredentials(*error.request()))
        co_return;
    const HttpRequestOptions& request = *error.request();
    const QString scope = OrganizationPin::scopeOf(request);
    if (scope.isEmpty() || !CredentialHeaders::targetsScopeOrigin(request, scope))
        co_return;
    if (isSessionExpiry(error.status(), request.path))
        co_await m_logoutHook->trigger(normalizeBaseUrl(scope));
}
