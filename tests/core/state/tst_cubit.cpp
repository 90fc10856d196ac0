/*
 * Checks the life of a state holder through a small counter built on it: a new state is announced
 * only if it differs from the current one, closing stops outside input, and generation numbers
 * mark older work as stale. The counter is fed both by direct calls and by a signal source, and
 * both paths end in the same setter.
 */
#include "core/state/cubit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct CounterState {
    int count = 0;
    QString label;
    bool operator==(const CounterState&) const = default;
};

class Source : public QObject {
    Q_OBJECT
signals:
    void ticked(int value);
};

class CounterCubit : public Cubit<CounterState> {
    Q_OBJECT
public:
    explicit CounterCubit(Source* source) : Cubit<CounterState>(CounterState{})
    {
        // The connection is handed to track, and the close test relies on a later tick no longer
        // changing the state.
        track(connect(source, &Source::ticked, this, [this](int value) { set(value); }));
        m_timer = makeTimer(5, false);
        connect(m_timer, &QTimer::timeout, this, [this] { ++timerTicks; });
        m_timer->start();
    }

    void set(int value) { setState(CounterState{value, state().label}); }
    void rename(QString label) { setState(CounterState{state().count, std::move(label)}); }
    quint64 begin() { return nextGeneration(); }
    bool timerActive() const { return m_timer->isActive(); }

    int timerTicks = 0;
    int closedCalls = 0;

protected:
    void onClose() override { ++closedCalls; }

private:
    QTimer* m_timer = nullptr;
};

} // namespace

class TestCubit : public QObject {
    Q_OBJECT

private slots:
    void signalsOnlyWhenTheStateDiffers()
    {
        Source source;
        CounterCubit cubit(&source);
        QSignalSpy spy(&cubit, &CubitBase::stateChanged);
        cubit.set(1);
        cubit.set(1);
        cubit.rename("a");
        emit source.ticked(1);
        emit source.ticked(2);
        // Three of the five calls change something: 0 to 1, the label, and 1 to 2. The repeated 1
        // is silent both when set directly and when ticked.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(cubit.state(), (CounterState{2, "a"}));
    }

    void closeEndsSubscriptionsTimersAndLateStates()
    {
        Source source;
        CounterCubit cubit(&source);
        // Waits for a first tick, so that the timer is known to have been running before it is
        // closed.
        QTRY_VERIFY(cubit.timerTicks > 0);
        const quint64 before = cubit.generation();
        cubit.close();
        // Closing twice must run onClose only once.
        cubit.close();
        QCOMPARE(cubit.closedCalls, 1);
        QVERIFY(cubit.isClosed());
        QVERIFY(!cubit.timerActive());
        // Work that noted its generation before the close can tell from the new number that it is
        // stale.
        QVERIFY(cubit.generation() != before);

        QSignalSpy spy(&cubit, &CubitBase::stateChanged);
        emit source.ticked(5);
        cubit.set(6);
        QCOMPARE(spy.count(), 0);
        // Nothing set the count before the close, so 0 shows that neither the tick nor the direct
        // call got through.
        QCOMPARE(cubit.state().count, 0);
    }

    void generationsTellStaleWork()
    {
        Source source;
        CounterCubit cubit(&source);
        const quint64 first = cubit.begin();
        const quint64 second = cubit.begin();
        QVERIFY(first != second);
        QCOMPARE(cubit.generation(), second);
    }
};

QTEST_GUILESS_MAIN(TestCubit)
#include "tst_cubit.moc"
