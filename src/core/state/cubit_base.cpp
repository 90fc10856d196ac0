/*
 * Ends a holder's subscriptions and timers once, at close() or at the latest on destruction.
 */
#include "core/state/cubit_base.h"

CubitBase::CubitBase(QObject* parent) : QObject(parent) {}

CubitBase::~CubitBase()
{
    close();
}

void CubitBase::close()
{
    if (m_closed)
        return;
    // Set before the cleanup, so a close() called again from onClose returns at once.
    m_closed = true;
    ++m_generation;
    for (const auto& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    for (const auto& timer : std::as_const(m_timers)) {
        // The pointer is null when the timer was deleted earlier.
        if (timer)
            timer->stop();
    }
    onClose();
}

void CubitBase::track(QMetaObject::Connection connection)
{
    // The cleanup does not run twice, so a late subscription is ended here.
    if (m_closed) {
        QObject::disconnect(connection);
        return;
    }
    m_connections.append(connection);
}

QTimer* CubitBase::makeTimer(int intervalMs, bool singleShot)
{
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    m_timers.append(timer);
    return timer;
}
