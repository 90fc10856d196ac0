/*
 * Hands a heap walk to the global thread pool on each timer tick, skipping a tick while the
 * previous walk is still running.
 */
#include "app/steady_heap_release.h"

#include "core/utils/heap_release.h"

#include <QThreadPool>

SteadyHeapRelease::SteadyHeapRelease(int intervalMs, QObject* parent) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SteadyHeapRelease::release);
}

void SteadyHeapRelease::start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void SteadyHeapRelease::release()
{
    // A walk still running has this interval's work in hand.
    if (m_walking->exchange(true))
        return;
    QThreadPool::globalInstance()->start([walking = m_walking] {
        releaseFreedHeap();
        walking->store(false);
    });
    ++m_releases;
    // Emitted once the walk is queued, which may be before it has finished.
    Q_EMIT released();
}
