/*
 * Drives the timer directly from C++, imitating the calls a QML engine makes around property
 * assignment, and compares how often and how late it fires. The rows vary the order of setting
 * interval and running, and whether it is stopped early. The clock starts before the timer does,
 * so the measured time can't come out shorter than the real wait.
 */
#include "core/widgets/steady_timer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

// The wall-clock wait: it counts from its start, fires once, and declared
// in QML it waits for all its properties whatever order they come in.
class TestSteadyTimer : public QObject {
    Q_OBJECT

private slots:
    void firesOnceAfterItsInterval_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::addColumn<bool>("runningFirst");
        QTest::addColumn<bool>("stoppedEarly");
        QTest::addColumn<int>("fired");
        QTest::newRow("from C++") << false << false << false << 1;
        QTest::newRow("declared, interval first") << true << false << false << 1;
        QTest::newRow("declared, running first") << true << true << false << 1;
        QTest::newRow("stopped before its time") << false << false << true << 0;
    }
    void firesOnceAfterItsInterval()
    {
        QFETCH(bool, declared);
        QFETCH(bool, runningFirst);
        QFETCH(bool, stoppedEarly);
        QFETCH(int, fired);
        constexpr int interval = 200;
        SteadyTimer timer;
        QSignalSpy triggered(&timer, &SteadyTimer::triggered);
        QElapsedTimer clock;
        clock.start();
        qint64 firedAt = -1;
        connect(&timer, &SteadyTimer::triggered, this, [&] { firedAt = clock.elapsed(); });
        if (declared)
            timer.classBegin();
        // Running is set here while the interval is still unset; between classBegin() and
        // componentComplete() that must not start a wait with the wrong length.
        if (runningFirst)
            timer.setRunning(true);
        timer.setInterval(interval);
        timer.setRunning(true);
        if (declared)
            timer.componentComplete();
        if (stoppedEarly)
            timer.setRunning(false);
        // Twice the interval leaves room after the first firing, so a timer that kept repeating
        // could be caught by the count.
        QTest::qWait(interval * 2);
        QCOMPARE(triggered.size(), fired);
        QVERIFY(!timer.isRunning());
        if (fired)
            QVERIFY2(firedAt >= interval, qPrintable(QString::number(firedAt)));
    }
};

QTEST_GUILESS_MAIN(TestSteadyTimer)
#include "tst_steady_timer.moc"
