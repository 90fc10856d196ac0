#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class AppLogger;

// The logger's interceptor: one record per request as it leaves (the final
// URL), per reply and per error, with every credential masked. Binary bodies
// and the sign-in reply's body are not logged; other bodies are cut to a few
// KiB, so a history page does not keep every message in the log; an
// error's description has the URLs in it masked.
class LoggerHttpInterceptor : public HttpInterceptor {
public:
    // The most of a body one record keeps, in characters.
    static constexpr qsizetype maxLoggedBodyChars = 4096;

    explicit LoggerHttpInterceptor(std::shared_ptr<AppLogger> logger);

    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;
    QCoro::Task<void> onResponse(const HttpResponse& response) override;
    QCoro::Task<void> onError(const HttpException& error) override;

private:
    std::shared_ptr<AppLogger> m_logger;
};
