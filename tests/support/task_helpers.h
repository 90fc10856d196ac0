#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace task_helpers_detail {

// Runs the task in a nested loop and hands back what it threw. QCoro::waitFor
// alone loses an exception thrown by the task (its loop never quits). Kept
// out of line: clang 14 with sanitizers cannot emit an inline coroutine that
// catches.
std::exception_ptr waitCapturing(QCoro::Task<void> task);

template <typename T>
QCoro::Task<void> storeResult(QCoro::Task<T> task, std::optional<T>& result)
{
    result.emplace(co_await std::move(task));
}

} // namespace task_helpers_detail

// Runs a task to completion inside a test (a nested event loop is fine here)
// and gives back its result or rethrows its error.
template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    if (std::exception_ptr error = task_helpers_detail::waitCapturing(task_helpers_detail::storeResult(std::move(task), result)))
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<void> task)
{
    if (std::exception_ptr error = task_helpers_detail::waitCapturing(std::move(task)))
        std::rethrow_exception(error);
}

// The message of the AppError (or std::exception) a callable throws; a null
// string when it throws nothing.
QString thrownMessage(const std::function<void()>& action);
