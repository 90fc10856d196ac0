/*
 * Wraps a task in a coroutine that stores its exception in a shared slot instead of letting it
 * out, so the wait ends normally and the caller receives the error as a value. A null pointer
 * means the task succeeded.
 */
#include "support/task_helpers.h"

#include "core/errors/app_error.h"

namespace task_helpers_detail {

namespace {

QCoro::Task<void> capture(QCoro::Task<void> task, std::shared_ptr<std::exception_ptr> error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

} // namespace

std::exception_ptr waitCapturing(QCoro::Task<void> task)
{
    auto error = std::make_shared<std::exception_ptr>();
    QCoro::waitFor(capture(std::move(task), error));
    return *error;
}

} // namespace task_helpers_detail

QString thrownMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}
