#include "app/steady_heap_release.h"

#include "core/utils/heap_release.h"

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
    releaseFreedHeap();
    ++m_releases;
    Q_EMIT released();
}
