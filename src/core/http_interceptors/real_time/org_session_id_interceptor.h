#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <QString>
#include <memory>

class TokenStorage;

// The language and session cookies of one organization; with a session the
// request's base path becomes "/json". Errors are swallowed.
class OrgSessionIdInterceptor : public HttpInterceptor {
public:
    OrgSessionIdInterceptor(std::shared_ptr<TokenStorage> tokenStorage, QString organizationBaseUrl);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
    QString m_organizationBaseUrl;
};
