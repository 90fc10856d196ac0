#include "app/startup_heap_release.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "navigation/app_shell_session.h"
#include "navigation/shell_fakes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// When start-up gives its freed heap back: once after the first frame, once
// after the signed-in shell has loaded and the window has come to rest, and
// never again.
class TstStartupHeapRelease : public QObject {
    Q_OBJECT
private:
    CallLog m_log;
    FakeAuth m_auth;
    std::unique_ptr<FakeRealTime> m_realTime;
    std::unique_ptr<FakeUpdates> m_updates;
    std::unique_ptr<FakeProfile> m_profile;
    std::unique_ptr<FakeDrafts> m_drafts;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<AppShellSession> m_session;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    ShellHolders holders()
    {
        return {[this] { return static_cast<AuthorizationSource*>(&m_auth); },
                [this] { return static_cast<RealTimeConnections*>(m_realTime.get()); },
                [this] { return static_cast<UpdateRequirement*>(m_updates.get()); },
                [this] { return static_cast<OwnProfile*>(m_profile.get()); },
                [this] { return static_cast<DraftsLoader*>(m_drafts.get()); }};
    }

    // A window whose content spins for ever when `animated`.
    void showWindow(bool animated)
    {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\nWindow { width: 120; height: 120; visible: true\n"
                                     "  Rectangle { x: 30; y: 30; width: 60; height: 60; color: \"teal\"\n"
                                     "    RotationAnimation on rotation { running: ")
                              + (animated ? "true" : "false")
                              + "; loops: Animation.Infinite; from: 0; to: 360; duration: 900 } } }",
                          QUrl());
        m_window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

private Q_SLOTS:
    void init()
    {
        m_log = std::make_shared<QStringList>();
        m_auth.set(false, true, false);
        m_realTime = std::make_unique<FakeRealTime>(m_log);
        m_updates = std::make_unique<FakeUpdates>(m_log);
        m_profile = std::make_unique<FakeProfile>(m_log);
        m_drafts = std::make_unique<FakeDrafts>(m_log);
        m_router = std::make_unique<AppRouter>(nullptr);
        m_router->go("/messenger");
        m_session = std::make_unique<AppShellSession>(holders(), std::make_shared<AppShellController>(), m_router.get());
    }

    void cleanup()
    {
        m_session.reset();
        m_window.reset();
    }

    void onceAfterTheFirstFrameAndOnceSignedInAtRest()
    {
        showWindow(false);
        StartupHeapRelease release(m_window.get(), m_session.get(), HeapReleaseTimings{50, 60000});
        // On a busy machine the window may have drawn before the watch began.
        m_window->update();
        QTRY_COMPARE(release.releases(), 1);
        // The sign-in screen's load is not the signed-in one.
        m_session->start();
        QTRY_VERIFY(!m_session->isLoading());
        QTest::qWait(150);
        QCOMPARE(release.releases(), 1);
        m_auth.set(true, true, false);
        QTRY_VERIFY(!m_session->isLoading());
        QTRY_COMPARE(release.releases(), 2);
        // Later frames and later loads release nothing more.
        m_auth.set(false, true, false);
        m_auth.set(true, true, false);
        QTRY_VERIFY(!m_session->isLoading());
        m_window->contentItem()->update();
        QTest::qWait(200);
        QCOMPARE(release.releases(), 2);
    }

    void aWindowThatNeverRestsIsReleasedAfterTheLongestWait()
    {
        showWindow(true);
        StartupHeapRelease release(m_window.get(), m_session.get(), HeapReleaseTimings{60000, 300});
        QTRY_COMPARE(release.releases(), 1);
        m_auth.set(true, true, false);
        m_session->start();
        QTRY_VERIFY(!m_session->isLoading());
        QCOMPARE(release.releases(), 1);
        QTRY_COMPARE(release.releases(), 2);
    }
};

QTEST_MAIN(TstStartupHeapRelease)
#include "tst_startup_heap_release.moc"
