#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QList>
#include <atomic>
#include <memory>

class QQuickWindow;

// Hands the render thread a new frame only once the one it is drawing is on
// screen. Qt's threaded render loop makes the UI thread wait in its sync step
// until the render thread has drawn and swapped the frame before; with a
// software rasteriser that swap takes 10-20 ms, and under a stream of server
// events (a busy organization) most frames followed another closely enough
// to wait out the rest of it, doing nothing. An update request that arrives
// while a frame is being drawn is held and delivered as soon as that frame
// is swapped: the UI thread handles events meanwhile, and the one frame then
// synced shows every change made in between. A frame that never reports its
// swap (the window hidden mid-frame) releases the request after a short
// time, so no change is ever left unshown.
class FramePacer : public QObject {
public:
    explicit FramePacer(QQuickWindow* window, QObject* parent = nullptr);
    ~FramePacer() override;

    // Held requests released so far (for tests).
    int releases() const { return m_releases; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QPointer<QQuickWindow> m_window;
    // Set on the render thread from the start of a frame's drawing to its swap.
    std::shared_ptr<std::atomic<bool>> m_drawing = std::make_shared<std::atomic<bool>>(false);
    QList<QMetaObject::Connection> m_renderThreadReports;
    bool m_held = false;
    bool m_releasing = false;
    int m_releases = 0;
    QTimer m_fallback;
};
