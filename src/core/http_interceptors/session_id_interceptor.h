#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class TokenStorage;

// Adds the language cookie and, with a stored web session, the session
// cookie; such a request then goes to the web-session API ("/json" in place
// of "/api/v1") unless it keeps its own base.
class SessionIdInterceptor : public HttpInterceptor {
public:
    explicit SessionIdInterceptor(std::shared_ptr<TokenStorage> tokenStorage);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
};
