/*
 * Switches every query value to its enum name in place, before the request is sent.
 */
#include "core/http_interceptors/enum_interceptor.h"

#include "core/http_adapters/http_request_options.h"

QCoro::Task<void> EnumInterceptor::onRequest(HttpRequestOptions& options)
{
    for (auto& entry : options.query)
        entry.second.useEnumName();
    co_return;
}
