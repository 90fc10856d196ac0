#include "core/http_interceptors/token_interceptor.h"

#include "core/config/app_constants.h"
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
    const QString scope = OrganizationPin::scopeOf(options, AppConstants::baseUrl());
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

QCoro::Task<void> TokenInterceptor::onError(const HttpException& error)
{
    const QString path = error.request() ? error.request()->path : error.url().path();
    // A refused credential of an organization that is not current signs nobody out.
    const QString scope = error.request() ? OrganizationPin::scopeOf(*error.request(), AppConstants::baseUrl())
                                          : AppConstants::baseUrl();
    if (m_logoutHook && isSessionExpiry(error.status(), path)
        && normalizeBaseUrl(scope) == normalizeBaseUrl(AppConstants::baseUrl()))
        co_await m_logoutHook->trigger();
}
