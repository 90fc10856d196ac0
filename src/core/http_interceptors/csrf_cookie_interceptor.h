#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class TokenStorage;

// Adds the language cookie and, with a stored CSRF token, the CSRF cookie
// with the "X-CSRFToken" and "Referer" headers.
class CsrfCookieInterceptor : public HttpInterceptor {
public:
    explicit CsrfCookieInterceptor(std::shared_ptr<TokenStorage> tokenStorage);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
};
