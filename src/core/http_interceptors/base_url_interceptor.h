#pragma once

#include "core/http_adapters/http_interceptor.h"

// Points every request at its own organization: base = the organization the
// request is pinned to (its normalized base URL) + "/api/v1". Requests with
// the extra "skipBaseUrlInterceptor" or to the extension API ("/halvory/" in
// the base) keep their base. A request of no organization is rejected.
class BaseUrlInterceptor : public HttpInterceptor {
public:
    static constexpr auto skipExtra = "skipBaseUrlInterceptor";
    static constexpr auto missingBaseUrlMessage = "Base URL is not set. Navigate to PasteBaseUrl first.";

    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

    static bool keepsOwnBase(const HttpRequestOptions& options);
};
