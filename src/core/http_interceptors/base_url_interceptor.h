#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <memory>

class PreferencesStore;

// Points every request at the current organization: base = the stored
// preference "baseUrl" (normalized) + "/api/v1". Requests with the extra
// "skipBaseUrlInterceptor" or to the extension API ("/halvory/" in the base)
// keep their base. Without a stored base URL the request is rejected.
class BaseUrlInterceptor : public HttpInterceptor {
public:
    static constexpr auto skipExtra = "skipBaseUrlInterceptor";
    static constexpr auto missingBaseUrlMessage = "Base URL is not set. Navigate to PasteBaseUrl first.";

    explicit BaseUrlInterceptor(std::shared_ptr<PreferencesStore> preferences);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

    static bool keepsOwnBase(const HttpRequestOptions& options);

private:
    std::shared_ptr<PreferencesStore> m_preferences;
};
