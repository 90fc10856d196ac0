#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class LogoutHook;
class TokenStorage;

// Adds the current organization's Basic authorization (and the matching
// "Accept") and signs the user out once when the server answers 401, 403 or
// 419 to a request that carried the organization's credentials, except for
// the sign-in and server-settings paths.
class TokenInterceptor : public HttpInterceptor {
public:
    TokenInterceptor(std::shared_ptr<TokenStorage> tokenStorage, std::shared_ptr<LogoutHook> logoutHook);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;
    QCoro::Task<void> onError(const HttpException& error) override;

    // Whether an error with this status on this path signs the user out.
    static bool isSessionExpiry(std::optional<int> status, const QString& path);
    // Whether the request went with a credential (the Basic authorization or
    // the session cookie) that the server can have refused.
    static bool carriedCredentials(const HttpRequestOptions& request);

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
    std::shared_ptr<LogoutHook> m_logoutHook;
};
