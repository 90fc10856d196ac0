/*
 * Runs a request to its end and returns the HttpException it throws; other exceptions pass on to
 * the caller.
 */
#include "support/http_test_helpers.h"

#include "support/task_helpers.h"

std::optional<HttpException> httpFailure(QCoro::Task<HttpResponse> task)
{
    try {
        runTask(std::move(task));
    } catch (const HttpException& error) {
        return error;
    }
    return std::nullopt;
}
