#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <coroutine>

// Waits for one emission of a signal, or for the end of its sender. QCoro's
// own signal wait never resumes when the sender is destroyed first, which
// leaks the waiting coroutine and every coroutine awaiting it. Resumed by the
// sender's end, the waiter runs inside QObject's destructor: a QPointer to
// the sender is already null there, so the waiter's usual "is it still
// alive" check is the one it needs.
template <typename Sender, typename Signal>
class SignalOrEnd {
public:
    SignalOrEnd(Sender* sender, Signal signal) : m_sender(sender), m_signal(signal) {}
    SignalOrEnd(const SignalOrEnd&) = delete;
    SignalOrEnd& operator=(const SignalOrEnd&) = delete;
    ~SignalOrEnd() { disconnectBoth(); }

    bool await_ready() const noexcept { return !m_sender; }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        const auto resume = [this, waiter] {
            disconnectBoth();
            waiter.resume();
        };
        m_emitted = QObject::connect(m_sender, m_signal, m_sender, resume);
        m_ended = QObject::connect(m_sender, &QObject::destroyed, resume);
    }

    void await_resume() const noexcept {}

private:
    void disconnectBoth()
    {
        QObject::disconnect(m_emitted);
        QObject::disconnect(m_ended);
    }

    QPointer<Sender> m_sender;
    Signal m_signal;
    QMetaObject::Connection m_emitted;
    QMetaObject::Connection m_ended;
};

template <typename Sender, typename Signal>
SignalOrEnd<Sender, Signal> signalOrEnd(Sender* sender, Signal signal)
{
    return {sender, signal};
}
