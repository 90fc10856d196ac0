#include "support/task_helpers.h"

#include "core/errors/app_error.h"
#include "core/errors/state_error.h"

namespace task_helpers_detail {

void spinUntil(const bool& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done) {
        if (deadline.hasExpired())
            throw StateError(QStringLiteral("Task did not finish within %1 ms").arg(timeoutMs));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
}

QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::exception_ptr& error, bool& done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

} // namespace task_helpers_detail

void runTask(QCoro::Task<void> task, int timeoutMs)
{
    std::exception_ptr error;
    bool done = false;
    auto runner = task_helpers_detail::captureVoid(std::move(task), error, done);
    task_helpers_detail::spinUntil(done, timeoutMs);
    if (error)
        std::rethrow_exception(error);
}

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
