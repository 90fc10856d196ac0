#pragma once

#include "core/utils/debug_inspection.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

// Starts a fire-and-forget coroutine. QCoro drops an exception thrown in a
// task nobody awaits, so every detached task goes through here: its failure
// reaches the debug inspection hook, and onError (if given) runs after it.
void spawnGuarded(QCoro::Task<void> task, const QString& where,
                  std::function<void(std::exception_ptr)> onError = {});

template <typename T>
void spawnGuarded(QCoro::Task<T> task, const QString& where,
                  std::function<void(std::exception_ptr)> onError = {})
{
    spawnGuarded(
        [](QCoro::Task<T> inner) -> QCoro::Task<void> { co_await std::move(inner); }(std::move(task)),
        where, std::move(onError));
}
