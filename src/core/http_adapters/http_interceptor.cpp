/*
 * Default hooks that complete at once and change nothing, so an interceptor overrides only those
 * it needs.
 */
#include "core/http_adapters/http_interceptor.h"

QCoro::Task<void> HttpInterceptor::onRequest(HttpRequestOptions&)
{
    co_return;
}

QCoro::Task<void> HttpInterceptor::onResponse(const HttpResponse&)
{
    co_return;
}

QCoro::Task<void> HttpInterceptor::onError(const HttpException&)
{
    co_return;
}
