#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

class AppShellSession;
class QQuickWindow;

// How long the window must stay still, and the longest wait for that.
struct HeapReleaseTimings {
    int stillMs = 300;
    int longestWaitMs = 10000;
};

// Start-up parses and drops a great deal (the QML, the first replies); the
// C library keeps what was freed. This gives it back twice, each time once:
// after the window's first frame, and once the signed-in shell has loaded
// its initial data and the window has stopped redrawing for a moment (the
// first pages have drawn what they loaded), or after the longest wait when
// something keeps animating. Never inside a frame: on the timer's turn.
class StartupHeapRelease : public QObject {
    Q_OBJECT
public:
    StartupHeapRelease(QQuickWindow* window, AppShellSession* shell, HeapReleaseTimings timings = {},
                       QObject* parent = nullptr);

    int releases() const { return m_releases; }

Q_SIGNALS:
    void released();

private:
    void onShellLoadingChanged();
    void releaseSettled();
    void release();

    QPointer<QQuickWindow> m_window;
    QPointer<AppShellSession> m_shell;
    QTimer m_still;
    QTimer m_longest;
    QMetaObject::Connection m_firstFrame;
    QMetaObject::Connection m_frames;
    bool m_firstFrameSeen = false;
    bool m_signedInSeen = false;
    int m_releases = 0;
};
