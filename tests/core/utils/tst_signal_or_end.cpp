/*
 * Checks that a coroutine waiting for a signal resumes on the emission and also when the sender is
 * destroyed, so it cannot wait forever. waitFor notes in Seen that it resumed and whether the
 * sender still lived, and the test reads that record directly after the emit or delete.
 */
#include "core/utils/signal_or_end.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtTest>

namespace {

class Sender : public QObject {
    Q_OBJECT

signals:
    void ended(qint64 id);
};

struct Seen {
    bool resumed = false;
    bool senderAlive = false;
};

QCoro::Task<void> waitFor(Sender* sender, Seen* seen)
{
    // Taken before the wait. A QPointer already reads null while the sender is being destroyed,
    // which tells the two ways of resuming apart.
    QPointer<Sender> self(sender);
    co_await signalOrEnd(sender, &Sender::ended);
    seen->resumed = true;
    seen->senderAlive = !self.isNull();
}

} // namespace

class TestSignalOrEnd : public QObject {
    Q_OBJECT

private slots:
    void resumesOnTheSignalOrTheSendersEnd_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<bool>("aliveAfter");
        QTest::newRow("signal") << false << true;
        QTest::newRow("sender destroyed") << true << false;
    }
    void resumesOnTheSignalOrTheSendersEnd()
    {
        QFETCH(bool, destroy);
        QFETCH(bool, aliveAfter);
        // On the heap, since one row deletes it in the middle of the wait.
        auto* sender = new Sender;
        Seen seen;
        QCoro::Task<void> task = waitFor(sender, &seen);
        QVERIFY(!seen.resumed);
        if (destroy) {
            delete sender;
        } else {
            Q_EMIT sender->ended(1);
        }
        QVERIFY(seen.resumed);
        QCOMPARE(seen.senderAlive, aliveAfter);
        QVERIFY(task.isReady());
        if (!destroy) {
            // Resumed once: a later emission reaches no finished waiter.
            Q_EMIT sender->ended(2);
            delete sender;
        }
    }
};

QTEST_GUILESS_MAIN(TestSignalOrEnd)
#include "tst_signal_or_end.moc"
