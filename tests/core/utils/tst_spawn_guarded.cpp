/*
 * Checks that a task nobody awaits still reports its failure: spawnGuarded hands the error to the
 * debug hook under a label and then to an optional callback. The recorder is created before the
 * spawn so that it is in place when the report comes.
 */
#include "core/errors/state_error.h"
#include "core/utils/spawn_guarded.h"
#include "support/debug_hook_recorder.h"

#include <QCoro/QCoroTimer>
#include <QtTest>

namespace {

// Even with 0 ms the throw comes from the event loop, after the caller has its task, so the tests
// poll for the report.
QCoro::Task<void> failAfter(int ms, QString message)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    throw StateError(message);
}

QCoro::Task<int> succeed()
{
    co_return 7;
}

} // namespace

class TestSpawnGuarded : public QObject {
    Q_OBJECT

private slots:
    void detachedFailureReachesTheHookAndTheCallback()
    {
        DebugHookRecorder hook;
        std::exception_ptr seen;
        spawnGuarded(failAfter(5, "boom"), "background load", [&](std::exception_ptr error) { seen = error; });
        QVERIFY(hook.reports().isEmpty());
        QTRY_COMPARE(hook.reports().size(), 1);
        QCOMPARE(hook.reports().first().first, QString("background load"));
        QCOMPARE(hook.reports().first().second, QString("StateError: boom"));
        // Not polled: the callback must have run by the time the report is seen.
        QVERIFY(seen);
    }

    void synchronousFailureIsCaughtToo()
    {
        DebugHookRecorder hook;
        spawnGuarded(failAfter(0, "at once"), "now");
        QTRY_COMPARE(hook.descriptions(), QStringList({"StateError: at once"}));
    }

    void successReportsNothing()
    {
        DebugHookRecorder hook;
        bool called = false;
        spawnGuarded(succeed(), "fine", [&](std::exception_ptr) { called = true; });
        // Gives a late report time to arrive before its absence is checked.
        QTest::qWait(10);
        QVERIFY(hook.reports().isEmpty());
        QVERIFY(!called);
    }

    void throwingCallbackIsContained()
    {
        DebugHookRecorder hook;
        // The callback's own exception becomes a second report, after the one for the task.
        spawnGuarded(failAfter(0, "first"), "task", [](std::exception_ptr) { throw std::runtime_error("second"); });
        QTRY_COMPARE(hook.descriptions(), QStringList({"StateError: first", "second"}));
    }
};

QTEST_GUILESS_MAIN(TestSpawnGuarded)
#include "tst_spawn_guarded.moc"
