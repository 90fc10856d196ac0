#include "app/startup_heap_release.h"

#include "core/utils/heap_release.h"
#include "navigation/app_shell_session.h"

#include <QQuickWindow>

StartupHeapRelease::StartupHeapRelease(QQuickWindow* window, AppShellSession* shell, HeapReleaseTimings timings,
                                       QObject* parent)
    : QObject(parent), m_window(window), m_shell(shell)
{
    m_still.setSingleShot(true);
    m_still.setInterval(timings.stillMs);
    m_longest.setSingleShot(true);
    m_longest.setInterval(timings.longestWaitMs);
    connect(&m_still, &QTimer::timeout, this, &StartupHeapRelease::releaseSettled);
    connect(&m_longest, &QTimer::timeout, this, &StartupHeapRelease::releaseSettled);
    if (window) {
        // Swapped on the render thread; the release runs on this one, after the frame.
        // Two frames can be swapped before the first report is handled: the
        // second report, already queued, is not one more first frame.
        m_firstFrame = connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_firstFrameSeen)
                return;
            m_firstFrameSeen = true;
            disconnect(m_firstFrame);
            QTimer::singleShot(0, this, &StartupHeapRelease::release);
        }, Qt::QueuedConnection);
    }
    if (shell) {
        connect(shell, &AppShellSession::loadingChanged, this, &StartupHeapRelease::onShellLoadingChanged);
        // A start prepared behind the splash has loaded before it is signed in:
        // its start brings no load of its own, only the flag.
        connect(shell, &AppShellSession::authorizedChanged, this, &StartupHeapRelease::onShellLoadingChanged);
    }
}

void StartupHeapRelease::onShellLoadingChanged()
{
    if (m_signedInSeen || !m_window || !m_shell || m_shell->isLoading() || !m_shell->isAuthorized())
        return;
    m_signedInSeen = true;
    // Every frame starts the still period again.
    m_frames = connect(m_window, &QQuickWindow::frameSwapped, &m_still, qOverload<>(&QTimer::start),
                       Qt::QueuedConnection);
    m_still.start();
    m_longest.start();
}

void StartupHeapRelease::releaseSettled()
{
    disconnect(m_frames);
    m_still.stop();
    m_longest.stop();
    release();
}

void StartupHeapRelease::release()
{
    releaseFreedHeap();
    ++m_releases;
    Q_EMIT released();
}
