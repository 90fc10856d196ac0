#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "navigation/app_shell_session.h"
#include "navigation/shell_fakes.h"

#include <QtTest>

// The shell's logic without its view: the initial-data runs, the update
// listener, the idle and lifecycle reports.
class TstAppShellSession : public QObject {
    Q_OBJECT
private:
    CallLog m_log;
    FakeAuth m_auth;
    std::unique_ptr<FakeRealTime> m_realTime;
    std::unique_ptr<FakeUpdates> m_updates;
    std::unique_ptr<FakeProfile> m_profile;
    std::unique_ptr<FakeDrafts> m_drafts;
    std::unique_ptr<AppRouter> m_router;
    std::shared_ptr<AppShellController> m_controller;
    std::unique_ptr<AppShellSession> m_session;

    ShellHolders holders()
    {
        return {[this] { return static_cast<AuthorizationSource*>(&m_auth); },
                [this] { return static_cast<RealTimeConnections*>(m_realTime.get()); },
                [this] { return static_cast<UpdateRequirement*>(m_updates.get()); },
                [this] { return static_cast<OwnProfile*>(m_profile.get()); },
                [this] { return static_cast<DraftsLoader*>(m_drafts.get()); }};
    }

private Q_SLOTS:
    void init()
    {
        m_log = std::make_shared<QStringList>();
        m_auth.set(true, true, false);
        m_realTime = std::make_unique<FakeRealTime>(m_log);
        m_updates = std::make_unique<FakeUpdates>(m_log);
        m_profile = std::make_unique<FakeProfile>(m_log);
        m_drafts = std::make_unique<FakeDrafts>(m_log);
        m_router = std::make_unique<AppRouter>(nullptr);
        m_router->go("/messenger");
        m_controller = std::make_shared<AppShellController>();
        m_session = std::make_unique<AppShellSession>(holders(), m_controller, m_router.get());
    }

    void cleanup() { m_session.reset(); }

    void initialDataRunsInOrderThenShowsTheContent()
    {
        m_realTime->initMs = {30};
        m_session->start();
        QVERIFY(m_session->isLoading());
        QVERIFY(m_session->isAuthorized());
        QVERIFY(m_controller->isAttached());
        QTRY_VERIFY(!m_session->isLoading());
        QCOMPARE(*m_log, (QStringList{"init", "init done", "checkUpdateNeed", "getOwnUser", "getDrafts"}));
        m_session->stop();
        QVERIFY(!m_controller->isAttached());
    }

    void aLateOldRunNeverHidesTheNewSpinner()
    {
        m_realTime->initMs = {150, 600};
        m_session->start();
        QTest::qWait(20);
        m_auth.set(false, true, false);  // logout: a second run starts
        QVERIFY(m_session->isLoading());
        QVERIFY(!m_session->isAuthorized());
        // The first run ends first; the second is still going.
        QTRY_COMPARE(m_log->count("init done"), 1);
        QTest::qWait(50);
        QVERIFY(m_session->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->isLoading(), 5000);
        QCOMPARE(m_log->count("init done"), 2);
    }

    void sameSignedInFlagStartsNoNewRun()
    {
        m_session->start();
        QTRY_VERIFY(!m_session->isLoading());
        m_auth.set(true, true, true);
        QVERIFY(!m_session->isLoading());
        QCOMPARE(m_log->count("init"), 1);
    }

    void requiredUpdateGoesToForceUpdate()
    {
        m_updates->requiredAfterCheck = true;
        m_session->start();
        QTRY_COMPARE(m_router->location(), QStringLiteral("/force-update"));
        QVERIFY(!m_router->isShellShown());
    }

    void idleThenActiveInOrder()
    {
        m_session->setIdleTimeout(150);
        m_session->start();
        QTRY_VERIFY(!m_session->isLoading());
        m_log->clear();
        QTRY_VERIFY(m_session->idleDetector().isIdle());
        QTRY_COMPARE(*m_log, QStringList{"presence idle"});
        m_session->idleDetector().reportActivity();
        QTRY_COMPARE(*m_log, (QStringList{"presence idle", "ensureConnection", "presence active"}));
        const PresenceReport idle = m_profile->reports.at(0);
        QCOMPARE(idle.lastUpdateId, std::nullopt);
        QVERIFY(!idle.newUserInput);
        const PresenceReport active = m_profile->reports.at(1);
        QCOMPARE(active.lastUpdateId, std::optional<qint64>(-1));
        QVERIFY(active.newUserInput);
        QVERIFY(!active.pingOnly);
    }

    void stoppedDetectorIgnoresInput()
    {
        m_session->setIdleTimeout(60);
        m_session->start();
        m_session->stop();
        QTest::qWait(150);
        m_session->idleDetector().reportActivity();
        QVERIFY(!m_session->idleDetector().isIdle());
        QVERIFY(!m_log->contains("presence idle"));
    }

    void missingHoldersStillEndTheRun()
    {
        AppShellSession bare(ShellHolders{}, m_controller, m_router.get());
        bare.start();
        QVERIFY(!bare.isAuthorized());
        QTRY_VERIFY(!bare.isLoading());
    }
};

QTEST_GUILESS_MAIN(TstAppShellSession)
#include "tst_app_shell_session.moc"
