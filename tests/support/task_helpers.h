#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>

// Runs a task to completion inside a test (a nested event loop is fine here)
// and gives back its result or rethrows its error.
template <typename T>
T runTask(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

inline void runTask(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

// The message of the AppError (or std::exception) a callable throws; a null
// string when it throws nothing.
QString thrownMessage(const std::function<void()>& action);
