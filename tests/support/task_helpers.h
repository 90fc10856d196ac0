#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace task_helpers_detail {

// QCoro::waitFor loses an exception thrown by the task (its loop never
// quits), so the task runs inside a wrapper that catches it.
template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<void> capture(QCoro::Task<void> task, std::exception_ptr& error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace task_helpers_detail

// Runs a task to completion inside a test (a nested event loop is fine here)
// and gives back its result or rethrows its error.
template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    QCoro::waitFor(task_helpers_detail::capture(std::move(task), result, error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<void> task)
{
    std::exception_ptr error;
    QCoro::waitFor(task_helpers_detail::capture(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

// The message of the AppError (or std::exception) a callable throws; a null
// string when it throws nothing.
QString thrownMessage(const std::function<void()>& action);
