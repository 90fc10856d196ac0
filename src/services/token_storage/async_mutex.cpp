/*
 * Passes the lock between coroutines in arrival order through a queue of suspended handles.
 */
#include "services/token_storage/async_mutex.h"

#include <QTimer>

bool AsyncMutex::LockAwaiter::await_ready() noexcept
{
    if (m_mutex.m_locked)
        return false;
    m_mutex.m_locked = true;
    return true;
}

void AsyncMutex::LockAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_mutex.m_waiters.push_back(waiter);
}

// With waiters queued, m_locked stays true during the hand-over, so a newcomer cannot slip in
// before the scheduled one resumes.
void AsyncMutex::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // Ownership passes straight to the next waiter.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}
