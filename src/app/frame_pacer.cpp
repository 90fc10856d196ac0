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
        *m_drawing = false;
        release();
    });
    if (!window)
        return;
    // Emitted on the render thread (on the UI thread by the basic render
    // loop, where a frame is drawn and swapped before the next event). The
    // pacer may go while the render thread reports a frame: what is set there
    // is held by the connections themselves, which go with the window.
    const std::shared_ptr<std::atomic<bool>> drawing = m_drawing;
    m_renderThreadReports = {
        connect(window, &QQuickWindow::beforeRendering, window, [drawing] { *drawing = true; },
                Qt::DirectConnection),
        connect(window, &QQuickWindow::frameSwapped, window, [drawing] { *drawing = false; },
                Qt::DirectConnection),
        connect(window, &QQuickWindow::sceneGraphInvalidated, window, [drawing] { *drawing = false; },
                Qt::DirectConnection),
    };
    connect(window, &QQuickWindow::frameSwapped, this, &FramePacer::release, Qt::QueuedConnection);
    window->installEventFilter(this);
}

FramePacer::~FramePacer()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_renderThreadReports))
        disconnect(connection);
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest || watched != m_window || m_releasing || !*m_drawing)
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
