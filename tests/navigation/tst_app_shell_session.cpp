#include "navigation/shell_session_fixture.h"

#include <QtTest>

// The shell's logic without its view: the initial-data runs, the update
// listener, the idle and lifecycle reports.
class TstAppShellSession : public QObject {
    Q_OBJECT
private:
    // Rebuilt by init() for every test function and data row, so the log, auth state and route
    // never carry over.
    std::unique_ptr<ShellSessionFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<ShellSessionFixture>(true); }

    void cleanup() { f.reset(); }

    void initialDataRunsInOrderThenShowsTheContent()
    {
        // Delays in milliseconds, one for each init call in turn.
        f->realTime.initMs = {30};
        f->session->start();
        QVERIFY(f->session->isLoading());
        QVERIFY(f->session->isAuthorized());
        QVERIFY(f->controller->isAttached());
        QTRY_VERIFY(!f->session->isLoading());
        // The whole list is compared, so an extra or misplaced call fails too. "init done" ahead
        // of the rest shows that the later steps wait for init.
        QCOMPARE(*f->log, (QStringList{"init", "init done", "checkUpdateNeed", "getOwnUser", "getDrafts"}));
        f->session->stop();
        QVERIFY(!f->controller->isAttached());
    }

    void aLateOldRunNeverHidesTheNewSpinner()
    {
        // The first init ends at about 150 ms. The second starts at about 20 ms and ends near 620
        // ms, which leaves a long stretch where the old run is over and the new one is still
        // pending.
        f->realTime.initMs = {150, 600};
        f->session->start();
        QTest::qWait(20);
        f->auth.set(false, true, false);  // logout: a second run starts
        QVERIFY(f->session->isLoading());
        QVERIFY(!f->session->isAuthorized());
        // The first run ends first; the spinner stays until the second
        // ends too, however late the test looks.
        bool hiddenEarly = false;
        // The signal is watched because a spinner hidden and shown again between two polls would
        // go unnoticed. Not loading with fewer than two "init done" entries means the old run hid
        // it.
        connect(f->session.get(), &AppShellSession::loadingChanged, this, [this, &hiddenEarly] {
            if (!f->session->isLoading() && f->log->count("init done") < 2)
                hiddenEarly = true;
        });
        QTRY_COMPARE(f->log->count("init done"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!f->session->isLoading(), 5000);
        QVERIFY(!hiddenEarly);
        QCOMPARE(f->log->count("init done"), 2);
    }

    // Signed out (a sign-in page, or just after signing out), the run asks
    // the account's server nothing: no own user, no drafts, no presence.
    void signedOutAsksNothingOfTheAccount_data()
    {
        QTest::addColumn<bool>("signedOutAtStart");
        QTest::newRow("started signed out") << true;
        QTest::newRow("signed out while running") << false;
    }
    // Both rows end in the same state and expect the same log: the row that signs out while
    // running first lets its signed-in run finish, then clears that run's entries.
    void signedOutAsksNothingOfTheAccount()
    {
        QFETCH(bool, signedOutAtStart);
        f->session->setIdleTimeout(150);
        if (signedOutAtStart)
            f->auth.set(false, true, false);
        f->session->start();
        if (!signedOutAtStart) {
            QTRY_VERIFY(!f->session->isLoading());
            f->log->clear();
            f->auth.set(false, true, false);
        }
        // Changing the flag raises isLoading() before set() returns, so this wait cannot pass on
        // the finished first run.
        QTRY_VERIFY(!f->session->isLoading());
        QCOMPARE(*f->log, (QStringList{"init", "init done", "checkUpdateNeed"}));
        f->log->clear();
        QTRY_VERIFY(f->session->idleDetector().isIdle());
        f->session->idleDetector().reportActivity();
        QTRY_VERIFY(f->log->contains("ensureConnection"));
        // Equality matters here: the log was cleared before the detector went idle, so a "presence
        // idle" entry would show up as well.
        QCOMPARE(*f->log, QStringList{"ensureConnection"});
        QVERIFY(f->profile.reports.isEmpty());
    }

    // A new run would raise isLoading() at once and log a second "init", so both are checked
    // straight after set() repeats the same first argument.
    void sameSignedInFlagStartsNoNewRun()
    {
        f->session->start();
        QTRY_VERIFY(!f->session->isLoading());
        f->auth.set(true, true, true);
        QVERIFY(!f->session->isLoading());
        QCOMPARE(f->log->count("init"), 1);
    }

    // A run prepared while the splash holds is the shell's when it starts
    // with the same signed-in flag; any other start runs afresh.
    void preparedRunIsTakenOverBySameFlag_data()
    {
        QTest::addColumn<bool>("signedInAtPrepare");
        QTest::addColumn<bool>("signedInAtStart");
        QTest::addColumn<bool>("updateRequired");
        QTest::addColumn<int>("runs");
        QTest::newRow("still signed in") << true << true << false << 1;
        QTest::newRow("signed out meanwhile") << true << false << false << 2;
        QTest::newRow("signed out: nothing prepared") << false << false << false << 1;
        QTest::newRow("update required, found ahead") << true << true << true << 1;
    }
    // The count of "init" entries tells whether start() reused the prepared run. Signed in at
    // prepare and out at start gives one init for each, so 2; signed out at both gives 1, because
    // prepare() ran nothing.
    void preparedRunIsTakenOverBySameFlag()
    {
        QFETCH(bool, signedInAtPrepare);
        QFETCH(bool, signedInAtStart);
        QFETCH(bool, updateRequired);
        QFETCH(int, runs);
        f->updates.requiredAfterCheck = updateRequired;
        f->auth.set(signedInAtPrepare, true, false);
        f->session->prepare();
        QTRY_VERIFY(!f->session->isLoading());
        f->auth.set(signedInAtStart, true, false);
        f->session->start();
        QCOMPARE(f->session->isAuthorized(), signedInAtStart);
        QTRY_VERIFY(!f->session->isLoading());
        QCOMPARE(f->log->count("init"), runs);
        // Compared as two booleans, so the rows without a required update also prove that the
        // route did not move to /force-update.
        QCOMPARE(f->router.location() == QStringLiteral("/force-update"), updateRequired);
    }

    void requiredUpdateGoesToForceUpdate()
    {
        f->updates.requiredAfterCheck = true;
        f->session->start();
        QTRY_COMPARE(f->router.location(), QStringLiteral("/force-update"));
        QVERIFY(!f->router.isShellShown());
    }

    void idleThenActiveInOrder()
    {
        f->session->setIdleTimeout(150);
        f->session->start();
        QTRY_VERIFY(!f->session->isLoading());
        f->log->clear();
        QTRY_VERIFY(f->session->idleDetector().isIdle());
        QTRY_COMPARE(*f->log, QStringList{"presence idle"});
        f->session->idleDetector().reportActivity();
        // The connection is ensured before the active report goes out, and the idle entry stays
        // first because the log is not cleared in between.
        QTRY_COMPARE(*f->log, (QStringList{"presence idle", "ensureConnection", "presence active"}));
        const PresenceReport idle = f->profile.reports.at(0);
        QCOMPARE(idle.lastUpdateId, std::nullopt);
        QVERIFY(!idle.newUserInput);
        const PresenceReport active = f->profile.reports.at(1);
        // An active report carries -1 as a real value, while the idle one above carries no id at
        // all; the optional keeps the two apart.
        QCOMPARE(active.lastUpdateId, std::optional<qint64>(-1));
        QVERIFY(active.newUserInput);
        QVERIFY(!active.pingOnly);
    }

    void stoppedDetectorIgnoresInput()
    {
        f->session->setIdleTimeout(60);
        f->session->start();
        f->session->stop();
        // Well past the 60 ms timeout, so a timer that survived stop() would have fired by now.
        QTest::qWait(150);
        f->session->idleDetector().reportActivity();
        QVERIFY(!f->session->idleDetector().isIdle());
        QVERIFY(!f->log->contains("presence idle"));
    }

    void missingHoldersStillEndTheRun()
    {
        // Empty holders leave the session nothing to call, yet its run has to end, or the spinner
        // would stay forever. The fixture's own session is not started here, so only this one uses
        // the shared controller.
        AppShellSession bare(ShellHolders{}, f->controller, &f->router);
        bare.start();
        QVERIFY(!bare.isAuthorized());
        QTRY_VERIFY(!bare.isLoading());
    }
};

QTEST_GUILESS_MAIN(TstAppShellSession)
#include "tst_app_shell_session.moc"
