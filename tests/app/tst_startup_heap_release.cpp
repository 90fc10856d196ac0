#include "app/startup_heap_release.h"
#include "navigation/shell_session_fixture.h"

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
    std::unique_ptr<ShellSessionFixture> f;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;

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
    // Signed out at first, as the program starts on the sign-in screen.
    void init() { f = std::make_unique<ShellSessionFixture>(false); }

    void cleanup()
    {
        f.reset();
        m_window.reset();
    }

    void onceAfterTheFirstFrameAndOnceSignedInAtRest()
    {
        showWindow(false);
        StartupHeapRelease release(m_window.get(), f->session.get(), HeapReleaseTimings{50, 60000});
        // On a busy machine the window may have drawn before the watch began.
        m_window->update();
        QTRY_COMPARE(release.releases(), 1);
        // The sign-in screen's load is not the signed-in one.
        f->session->start();
        QTRY_VERIFY(!f->session->isLoading());
        QTest::qWait(150);
        QCOMPARE(release.releases(), 1);
        f->auth.set(true, true, false);
        QTRY_VERIFY(!f->session->isLoading());
        QTRY_COMPARE(release.releases(), 2);
        // Later frames and later loads release nothing more.
        f->auth.set(false, true, false);
        f->auth.set(true, true, false);
        QTRY_VERIFY(!f->session->isLoading());
        m_window->contentItem()->update();
        QTest::qWait(200);
        QCOMPARE(release.releases(), 2);
    }

    // Behind the splash the session loads before it starts; the start then
    // only tells that it is signed in, with no load of its own.
    void aPreparedStartIsReleasedOnceItsSessionStarts()
    {
        showWindow(false);
        StartupHeapRelease release(m_window.get(), f->session.get(), HeapReleaseTimings{50, 60000});
        m_window->update();
        QTRY_COMPARE(release.releases(), 1);
        f->auth.set(true, true, false);
        f->session->prepare();
        QTRY_VERIFY(!f->session->isLoading());
        QTest::qWait(150);
        QCOMPARE(release.releases(), 1);
        f->session->start();
        QVERIFY(f->session->isAuthorized());
        QVERIFY(!f->session->isLoading());
        QTRY_COMPARE(release.releases(), 2);
    }

    void aWindowThatNeverRestsIsReleasedAfterTheLongestWait()
    {
        showWindow(true);
        StartupHeapRelease release(m_window.get(), f->session.get(), HeapReleaseTimings{60000, 300});
        QTRY_COMPARE(release.releases(), 1);
        // Judged when it happens: on a busy machine the longest wait may end
        // before this test looks again.
        bool releasedWhileLoading = false;
        connect(&release, &StartupHeapRelease::released, this,
                [&] { releasedWhileLoading = releasedWhileLoading || f->session->isLoading(); });
        f->auth.set(true, true, false);
        f->session->start();
        QTRY_VERIFY(!f->session->isLoading());
        QTRY_COMPARE(release.releases(), 2);
        QVERIFY(!releasedWhileLoading);
    }
};

QTEST_MAIN(TstStartupHeapRelease)
#include "tst_startup_heap_release.moc"
