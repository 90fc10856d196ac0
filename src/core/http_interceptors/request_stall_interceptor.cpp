#include "core/http_interceptors/request_stall_interceptor.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/http_response.h"
#include "core/http_adapters/request_stall_watch.h"

RequestStallInterceptor::RequestStallInterceptor(std::shared_ptr<RequestStallWatch> watch) : m_watch(std::move(watch))
{
}

QCoro::Task<void> RequestStallInterceptor::onResponse(const HttpResponse& response)
{
    m_watch->noteAnswer(response.url);
    co_return;
}

QCoro::Task<void> RequestStallInterceptor::onError(const HttpException& error)
{
    // An error status is an answer all the same; a cut connection or a
    // cancel says nothing of whether the server would answer.
    if (error.type() == HttpException::Type::ReceiveTimeout)
        m_watch->noteTimeout(error.url());
    else if (error.type() == HttpException::Type::BadResponse)
        m_watch->noteAnswer(error.url());
    co_return;
}
