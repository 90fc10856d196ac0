#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class RequestStallWatch;

// Tells the stall watch of every answer and of every request that timed out.
class RequestStallInterceptor : public HttpInterceptor {
public:
    explicit RequestStallInterceptor(std::shared_ptr<RequestStallWatch> watch);

    QCoro::Task<void> onResponse(const HttpResponse& response) override;
    QCoro::Task<void> onError(const HttpException& error) override;

private:
    std::shared_ptr<RequestStallWatch> m_watch;
};
