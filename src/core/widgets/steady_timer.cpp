/*
 * Runs one precise single-shot wait: the running flag and QML completion both feed apply(), which
 * starts or stops the QTimer, and finish() clears the flag when it fires.
 */
#include "core/widgets/steady_timer.h"

SteadyTimer::SteadyTimer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SteadyTimer::finish);
}

void SteadyTimer::setInterval(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    Q_EMIT intervalChanged();
}

void SteadyTimer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    apply();
    Q_EMIT runningChanged();
}

// Declared in QML, it starts once all its properties are set.
void SteadyTimer::componentComplete()
{
    m_completed = true;
    apply();
}

void SteadyTimer::apply()
{
    if (!m_running)
        m_timer.stop();
    else if (m_completed && !m_timer.isActive())
        m_timer.start();
}

void SteadyTimer::finish()
{
    // Cleared before the signals, so a triggered() handler that sets running to true again passes
    // the equality check and starts a new wait.
    m_running = false;
    Q_EMIT runningChanged();
    Q_EMIT triggered();
}
