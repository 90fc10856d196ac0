#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class AppLogger;

// The logger's interceptor: one record per request as it leaves (the final
// URL), per reply and per error, with every credential masked. Binary bodies
// and the sign-in reply's body are not logged.
class LoggerHttpInterceptor : public HttpInterceptor {
public:
    explicit LoggerHttpInterceptor(std::shared_ptr<AppLogger> logger);

    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;
    QCoro::Task<void> onResponse(const HttpResponse& response) override;
    QCoro::Task<void> onError(const HttpException& error) override;

private:
    std::shared_ptr<AppLogger> m_logger;
};
