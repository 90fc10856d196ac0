/*
 * Drives one prepared load through its life: it is started under a key, then taken by that key,
 * and the taker waits for it or gets false. Gate supplies a load that stays suspended until its
 * opened signal, so a test chooses by the place of its emit whether the load ends before or during
 * the take. takeInto runs the take as a coroutine and writes the answer into a Taken record.
 * Nothing here spins an event loop: coroutines resume inside the emit or the start that wakes
 * them, so the order of statements is the whole schedule.
 */
#include "core/utils/prepared_load.h"
#include "core/utils/signal_or_end.h"

#include <QtTest>
#include <stdexcept>

namespace {

// The keys differ in the second number only, so a load of one must not answer a take of the other.
const PreparedLoad::Key first{1, 1};
const PreparedLoad::Key later{1, 2};

// Holds a load until it is opened; counts the loads that ran.
class Gate : public QObject {
    Q_OBJECT
public:
    enum Outcome { Succeeds, ReportsFailure, Throws };

    // Counted before the wait, while ended is counted after it: 1 and 0 mean that one load is
    // suspended.
    int started = 0;
    int ended = 0;
    Outcome outcome = Succeeds;

    PreparedLoad::Load load()
    {
        // The captured pointer is read again after the wait, so both the closure and the gate must
        // outlive the suspended coroutine.
        return [this]() -> QCoro::Task<bool> {
            ++started;
            co_await signalOrEnd(this, &Gate::opened);
            ++ended;
            // Read only after the gate opens, so the outcome may be set at any time before that.
            if (outcome == Throws)
                throw std::runtime_error("load failed");
            co_return outcome == Succeeds;
        };
    }

signals:
    void opened();
};

// A false result is also the initial value; done tells an answer of false from no answer yet.
struct Taken {
    bool done = false;
    bool result = false;
};

QCoro::Task<void> takeInto(PreparedLoad& prepared, PreparedLoad::Key key, Taken* taken)
{
    taken->result = co_await prepared.take(key);
    taken->done = true;
}

} // namespace

class TestPreparedLoad : public QObject {
    Q_OBJECT

private slots:
    // When the take ends and what it says, for each place the load can be in.
    void take_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("endsBeforeTake");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("takesOtherKey");
        QTest::addColumn<bool>("replacedWhileWaiting");
        QTest::addColumn<bool>("doneAtOnce");
        QTest::addColumn<bool>("result");
        const int ok = Gate::Succeeds;
        QTest::newRow("nothing prepared") << false << false << ok << false << false << true << false;
        QTest::newRow("another key") << true << true << ok << true << false << true << false;
        QTest::newRow("ended before") << true << true << ok << false << false << true << true;
        QTest::newRow("still running") << true << false << ok << false << false << false << true;
        // A failed load is not taken: the taker loads again.
        QTest::newRow("failed before") << true << true << int(Gate::ReportsFailure) << false << false << true << false;
        QTest::newRow("failed while waited for")
            << true << false << int(Gate::ReportsFailure) << false << false << false << false;
        QTest::newRow("threw while waited for") << true << false << int(Gate::Throws) << false << false << false << false;
        // Starting another key must end the wait with false, although the load itself would
        // succeed.
        QTest::newRow("replaced while waited for") << true << false << ok << false << true << false << false;
    }
    void take()
    {
        QFETCH(bool, started);
        QFETCH(bool, endsBeforeTake);
        QFETCH(int, outcome);
        QFETCH(bool, takesOtherKey);
        QFETCH(bool, replacedWhileWaiting);
        QFETCH(bool, doneAtOnce);
        QFETCH(bool, result);
        PreparedLoad prepared;
        Gate gate;
        gate.outcome = Gate::Outcome(outcome);
        if (started)
            prepared.start(first, gate.load());
        if (endsBeforeTake)
            Q_EMIT gate.opened();
        Taken taken;
        QCoro::Task<void> taking = takeInto(prepared, takesOtherKey ? later : first, &taken);
        QCOMPARE(taken.done, doneAtOnce);
        if (replacedWhileWaiting)
            prepared.start(later, gate.load());
        else
            Q_EMIT gate.opened();
        // Checked straight after the emit or the replacing start, so the taker must have been
        // resumed within that call.
        QVERIFY(taken.done);
        QCOMPARE(taken.result, result);
        QVERIFY(taking.isReady());
        // A load is taken once, failed or not; one of another key stays for
        // its own taker.
        QCOMPARE(prepared.isPrepared(first), takesOtherKey);
        // In the replaced row the second load still waits here. It has to end while the gate
        // exists, because it writes to the gate's counters.
        Q_EMIT gate.opened();
    }

    void startsOnceAKeyUntilTaken()
    {
        PreparedLoad prepared;
        Gate gate;
        prepared.start(first, gate.load());
        // The same key is already prepared, so this load is not run and started stays at 1.
        prepared.start(first, gate.load());
        QCOMPARE(gate.started, 1);
        Q_EMIT gate.opened();
        Taken taken;
        QCoro::Task<void> taking = takeInto(prepared, first, &taken);
        QVERIFY(taken.result);
        // The take has emptied the place, so the same key loads again.
        prepared.start(first, gate.load());
        QCOMPARE(gate.started, 2);
        Q_EMIT gate.opened();
        QCOMPARE(gate.ended, 2);
    }
};

QTEST_GUILESS_MAIN(TestPreparedLoad)
#include "tst_prepared_load.moc"
