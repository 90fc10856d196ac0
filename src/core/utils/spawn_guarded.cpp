#include "core/utils/spawn_guarded.h"

namespace {

QCoro::Task<void> runGuarded(QCoro::Task<void> task, QString where,
                             std::function<void(std::exception_ptr)> onError)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        DebugInspection::report(where, failure);
        if (onError) {
            try {
                onError(failure);
            } catch (...) {
                DebugInspection::report(where, std::current_exception());
            }
        }
    }
}

} // namespace

void spawnGuarded(QCoro::Task<void> task, const QString& where, std::function<void(std::exception_ptr)> onError)
{
    // The returned task is dropped on purpose: QCoro keeps the frame alive
    // until the coroutine finishes.
    runGuarded(std::move(task), where, std::move(onError));
}
