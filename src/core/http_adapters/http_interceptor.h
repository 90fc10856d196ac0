#pragma once

#include <QCoro/QCoroTask>

struct HttpRequestOptions;
struct HttpResponse;
class HttpException;

// One step of a client's interceptor chain. The chain runs in order on every
// request before it leaves, and in the same order on every reply and error.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    // May change the options. Throwing rejects the request: it is not sent,
    // no error hook runs, and the caller receives the thrown error.
    virtual QCoro::Task<void> onRequest(HttpRequestOptions& options);
    virtual QCoro::Task<void> onResponse(const HttpResponse& response);
    // Sees the error before the caller does; the caller always receives it.
    virtual QCoro::Task<void> onError(const HttpException& error);
};
