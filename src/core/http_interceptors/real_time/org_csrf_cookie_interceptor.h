#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <QString>
#include <memory>

class TokenStorage;

// The CSRF cookie, "X-CSRFToken" and "Referer" (the organization's base URL
// as given) of one organization. Errors are swallowed.
class OrgCsrfCookieInterceptor : public HttpInterceptor {
public:
    OrgCsrfCookieInterceptor(std::shared_ptr<TokenStorage> tokenStorage, QString organizationBaseUrl);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
    QString m_organizationBaseUrl;
};
