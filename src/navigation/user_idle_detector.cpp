#include "navigation/user_idle_detector.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// By address among the application's windows, never through the object
// itself: the filter sees every receiver, including objects still being built,
// already being torn down, or from libraries built without type information.
bool isWindow(const QObject* object)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [object](const QWindow* window) { return window == object; });
}

} // namespace

UserIdleDetector::UserIdleDetector(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_running || m_idle)
            return;
        m_idle = true;
        Q_EMIT becameIdle();
    });
}

UserIdleDetector::~UserIdleDetector()
{
    pause();
}

void UserIdleDetector::start(int timeoutMs)
{
    m_idle = false;
    m_timer.setInterval(timeoutMs);
    m_timer.start();
    if (!m_running && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_running = true;
}

void UserIdleDetector::pause()
{
    m_timer.stop();
    if (m_running && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_running = false;
}

void UserIdleDetector::reportActivity()
{
    if (!m_running)
        return;
    m_timer.start();
    if (m_idle) {
        m_idle = false;
        Q_EMIT becameActive();
    }
}

bool UserIdleDetector::eventFilter(QObject* watched, QEvent* event)
{
    // Events reach the window and then its items; only the window's copy counts.
    if (isInput(event->type()) && isWindow(watched))
        reportActivity();
    return false;
}
