#pragma once

#include "core/http_adapters/http_interceptor.h"

// Sends enumeration values in the query by their member name
// (PresenceStatus::active as "active"). Bodies are left alone.
class EnumInterceptor : public HttpInterceptor {
public:
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;
};
