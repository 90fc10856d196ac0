#include "timed_application.h"

#include <QThread>

TimedApplication::TimedApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

void TimedApplication::startWindows(qint64 windowNs)
{
    m_windowNs = windowNs;
    m_busy.clear();
    m_clock.start();
    m_measuring = true;
}

QList<qint64> TimedApplication::stopWindows()
{
    m_measuring = false;
    const qsizetype windows = m_clock.nsecsElapsed() / m_windowNs;
    if (m_busy.size() < windows)
        m_busy.resize(windows, 0);
    return m_busy.mid(0, windows);
}

bool TimedApplication::notify(QObject* receiver, QEvent* event)
{
    if (!m_measuring || QThread::currentThread() != thread())
        return QGuiApplication::notify(receiver, event);
    // Only the outermost delivery counts: what it sends on is inside it.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    if (m_depth > 0) {
        Depth nested(m_depth);
        return QGuiApplication::notify(receiver, event);
    }
    const qint64 start = m_clock.nsecsElapsed();
    bool handled = false;
    {
        Depth outer(m_depth);
        handled = QGuiApplication::notify(receiver, event);
    }
    const qsizetype window = start / m_windowNs;
    if (m_busy.size() <= window)
        m_busy.resize(window + 1, 0);
    m_busy[window] += m_clock.nsecsElapsed() - start;
    return handled;
}
