#pragma once

#include <coroutine>
#include <deque>

// Lets coroutines on the UI thread take turns: `co_await mutex.lock()` waits
// until every earlier holder has called unlock(). The next waiter resumes
// from the event loop, never inside unlock().
class AsyncMutex {
public:
    class LockAwaiter {
    public:
        explicit LockAwaiter(AsyncMutex& mutex) : m_mutex(mutex) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() noexcept {}

    private:
        AsyncMutex& m_mutex;
    };

    // Releases the mutex when it leaves scope.
    class Guard {
    public:
        explicit Guard(AsyncMutex& mutex) : m_mutex(&mutex) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { m_mutex->unlock(); }

    private:
        AsyncMutex* m_mutex;
    };

    LockAwaiter lock() { return LockAwaiter(*this); }
    void unlock();

private:
    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
