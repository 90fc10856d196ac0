/*
 * Checks the call holder as a small state machine with four named states: idle, open, minimized
 * and fullscreen. The table test brings a fresh cubit to a starting state with reach, performs one
 * operation with apply, and compares the resulting name and the number of stateChanged signals.
 * The remaining tests follow longer sequences, for what one step cannot show: the dock rectangle
 * outliving a call, and full screen being forgotten after minimizing.
 */
#include "features/call/call_cubit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QRectF panel(10, 20, 300, 40);

// "idle", "open", "minimized" or "fullscreen" (and "?" for a state the
// holder must never reach: both flags, or a flag while idle).
QString nameOf(const CallState& s)
{
    // An idle state must be fully cleared, so a leftover address or name also gives "?" and fails
    // the comparison. The dock rectangle is left out, as it may be stored while idle.
    if (!s.isCallActive)
        return s.isMinimized || s.isFullscreen || !s.meetUrl.isEmpty() || !s.meetLocationName.isEmpty()
            ? QStringLiteral("?")
            : QStringLiteral("idle");
    // Minimizing and full screen exclude each other, so each operation that sets one flag has to
    // clear the other.
    if (s.isMinimized && s.isFullscreen)
        return QStringLiteral("?");
    return s.isMinimized ? QStringLiteral("minimized") : s.isFullscreen ? QStringLiteral("fullscreen") : "open";
}

// Goes through the public operations, so a starting state is one the program can get into. Idle is
// simply the new cubit.
void reach(CallCubit& cubit, const QString& state)
{
    if (state == QLatin1String("idle"))
        return;
    cubit.openCall(QStringLiteral("general"), QStringLiteral("https://meet.example/first"));
    if (state == QLatin1String("minimized"))
        cubit.minimizeCall();
    else if (state == QLatin1String("fullscreen"))
        cubit.toggleFullscreen();
}

// The address and name differ from those in reach, so opening over a running call shows that both
// were replaced.
void apply(CallCubit& cubit, const QString& operation)
{
    if (operation == QLatin1String("open"))
        cubit.openCall(QStringLiteral("Ann, Bob"), QStringLiteral("https://meet.example/second"));
    else if (operation == QLatin1String("close"))
        cubit.closeCall();
    else if (operation == QLatin1String("minimize"))
        cubit.minimizeCall();
    else if (operation == QLatin1String("restore"))
        cubit.restoreCall();
    else if (operation == QLatin1String("fullscreen"))
        cubit.toggleFullscreen();
    else if (operation == QLatin1String("rect"))
        cubit.updateDockRect(panel);
    else if (operation == QLatin1String("no rect"))
        cubit.updateDockRect(std::nullopt);
}

} // namespace

class TestCallCubit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("emitted");
        // The order matters: each list in the table below gives the resulting states in this same
        // order.
        const QStringList operations{"open", "close", "minimize", "restore", "fullscreen", "rect", "no rect"};
        // Opening always ends floating, whatever came before. Full screen is a toggle that also
        // leaves minimized, while restoring acts on a minimized call only and keeps full screen as
        // it is. The rectangle operations never change the state's name.
        const QHash<QString, QStringList> table{
            {"idle", {"open", "idle", "idle", "idle", "idle", "idle", "idle"}},
            {"open", {"open", "idle", "minimized", "open", "fullscreen", "open", "open"}},
            {"minimized", {"open", "idle", "minimized", "open", "fullscreen", "minimized", "minimized"}},
            {"fullscreen", {"open", "idle", "minimized", "fullscreen", "open", "fullscreen", "fullscreen"}},
        };
        for (const QString& from : {"idle", "open", "minimized", "fullscreen"}) {
            for (qsizetype i = 0; i < operations.size(); ++i) {
                // During a call every operation emits, even one that changes nothing, such as
                // minimizing twice. While idle, open, close and a real rectangle still emit.
                const QString& op = operations[i];
                // Idle ignores the window operations and an absent rectangle.
                const bool emitted = from != QLatin1String("idle")
                    || !QStringList{"minimize", "restore", "fullscreen", "no rect"}.contains(op);
                // Four states by seven operations give 28 rows, named for example "idle, open".
                QTest::addRow("%s, %s", qPrintable(from), qPrintable(op))
                    << from << op << table[from][i] << emitted;
            }
        }
    }
    void transitions()
    {
        QFETCH(QString, from);
        QFETCH(QString, operation);
        QFETCH(QString, to);
        QFETCH(bool, emitted);
        CallCubit cubit;
        reach(cubit, from);
        QCOMPARE(nameOf(cubit.state()), from);
        // The spy is attached after reach, so the signals of the preparation are not counted.
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        apply(cubit, operation);
        QCOMPARE(nameOf(cubit.state()), to);
        // Exactly one signal for one operation: a second would mean that a half-made state was
        // shown.
        QCOMPARE(changes.size(), emitted ? 1 : 0);
        if (operation == QLatin1String("open")) {
            QCOMPARE(cubit.meetUrl(), QStringLiteral("https://meet.example/second"));
            QCOMPARE(cubit.meetLocationName(), QStringLiteral("Ann, Bob"));
        }
    }

    // The rectangle belongs to the dock and not to a call, so neither opening nor closing clears
    // it.
    void theDockRectStaysThroughCalls()
    {
        CallCubit cubit;
        QVERIFY(!cubit.hasDockRect());
        // Stored while idle, too.
        cubit.updateDockRect(panel);
        QCOMPARE(cubit.state().dockRect, std::optional<QRectF>(panel));
        cubit.openCall(QStringLiteral("general"), QStringLiteral("https://meet.example/a"));
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        // An absent rectangle means no news, not removal: the last known one is kept.
        cubit.updateDockRect(std::nullopt);
        // Re-emitted with every value as it was.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(cubit.state().dockRect, std::optional<QRectF>(panel));
        QCOMPARE(cubit.meetUrl(), QStringLiteral("https://meet.example/a"));
        cubit.closeCall();
        // Closing drops the address and the name, while the rectangle survives, as the end of this
        // test shows.
        QCOMPARE(cubit.meetUrl(), QString());
        QCOMPARE(cubit.meetLocationName(), QString());
        // An empty location name is accepted; the call still becomes active and can be minimized.
        cubit.openCall(QString(), QStringLiteral("https://meet.example/b"));
        cubit.minimizeCall();
        // The rectangle stored before the first call is still there for the second one.
        QCOMPARE(cubit.dockRectOrEmpty(), panel);
        QVERIFY(cubit.isMinimized());
    }

    // Minimizing clears the full screen flag and does not remember it, so restoring leads to the
    // floating window.
    void fullScreenMinimizeRestoreComesBackFloating()
    {
        CallCubit cubit;
        cubit.openCall(QStringLiteral("general"), QStringLiteral("https://meet.example/a"));
        cubit.toggleFullscreen();
        cubit.minimizeCall();
        cubit.restoreCall();
        QCOMPARE(nameOf(cubit.state()), QStringLiteral("open"));
        // No rectangle was ever given here, and minimizing must not invent one.
        QVERIFY(!cubit.hasDockRect());
    }
};

QTEST_GUILESS_MAIN(TestCallCubit)
#include "tst_call_cubit.moc"
