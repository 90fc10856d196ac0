#pragma once

#include "core/http_adapters/http_interceptor.h"
#include "core/http_adapters/http_request_options.h"

// After the credential interceptors: a request to its organization's own
// server that would leave without any of that organization's credentials
// (it is not signed in, or signed out while the request waited) is refused
// before it is sent. Only the sign-in's own requests, marked with
// `markSignIn`, go without. Requests to other origins never carry
// credentials and pass as they are.
class CredentialGuardInterceptor : public HttpInterceptor {
public:
    static constexpr auto signInExtra = "signInRequest";

    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

    // A request of the sign-in itself, made before there are credentials.
    static void markSignIn(HttpRequestOptions& options);
    static HttpRequestOptions signInRequest();
};
