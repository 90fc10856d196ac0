#pragma once

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace task_helpers_detail {

// Spins the event loop until `done` is set; a task that never finishes fails
// the test with an error instead of hanging it.
void spinUntil(const bool& done, int timeoutMs);

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::exception_ptr& error, bool& done);

} // namespace task_helpers_detail

// Runs a task to completion inside a test (a nested event loop is fine here)
// and gives back its result or rethrows its error.
template <typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 30000)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = task_helpers_detail::capture<T>(std::move(task), result, error, done);
    task_helpers_detail::spinUntil(done, timeoutMs);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

void runTask(QCoro::Task<void> task, int timeoutMs = 30000);

// The message of the AppError (or std::exception) a callable throws; a null
// string when it throws nothing.
QString thrownMessage(const std::function<void()>& action);
