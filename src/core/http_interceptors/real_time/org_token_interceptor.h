#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <QString>
#include <memory>

class TokenStorage;

// The Basic authorization of one organization, for its own event-queue
// client. Errors are swallowed; no logout on 401, 403 or 419.
class OrgTokenInterceptor : public HttpInterceptor {
public:
    OrgTokenInterceptor(std::shared_ptr<TokenStorage> tokenStorage, QString organizationBaseUrl);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    std::shared_ptr<TokenStorage> m_tokenStorage;
    QString m_organizationBaseUrl;
};
