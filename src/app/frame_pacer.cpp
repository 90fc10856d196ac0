#include "app/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

namespace {

// Longer than any frame the render thread draws; only a frame that never
// reports its swap waits this long.
constexpr int fallbackMs = 100;

} // namespace

FramePacer::FramePacer(QQuickWindow* window, QObject* parent) : QObject(parent), m_window(window)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(fallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, [this] {
        m_drawing = false;
        release();
    });
    if (!window)
        return;
    // Both emitted on the render thread (on the UI thread by the basic render
    // loop, where a frame is drawn and swapped before the next event).
    connect(window, &QQuickWindow::beforeRendering, this, [this] { m_drawing = true; }, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, [this] { m_drawing = false; }, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &FramePacer::release, Qt::QueuedConnection);
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, [this] { m_drawing = false; }, Qt::DirectConnection);
    window->installEventFilter(this);
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest || watched != m_window || m_releasing || !m_drawing)
        return QObject::eventFilter(watched, event);
    m_held = true;
    if (!m_fallback.isActive())
        m_fallback.start();
    return true;
}

void FramePacer::release()
{
    if (!m_held || !m_window)
        return;
    m_held = false;
    m_fallback.stop();
    ++m_releases;
    m_releasing = true;
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &update);
    m_releasing = false;
}
