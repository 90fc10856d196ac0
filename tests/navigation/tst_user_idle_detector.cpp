/*
 * Sends synthetic input through the application and checks whether UserIdleDetector takes it as
 * activity. A detector is first left to go idle after 20 ms, because only from the idle state does
 * counted input show, as isIdle() turning false and one becameActive signal.
 */
#include "navigation/object_without_type_info.h"
#include "navigation/user_idle_detector.h"

#include <QGuiApplication>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

// An unknown kind falls through to a key press. The caller keeps ownership, since sendEvent(),
// unlike postEvent(), does not delete the event.
std::unique_ptr<QEvent> inputEvent(const QString& kind)
{
    const QPointF at(5, 5);
    if (kind == QLatin1String("mouse move"))
        return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    if (kind == QLatin1String("hover"))
        return std::make_unique<QHoverEvent>(QEvent::HoverMove, at, at, at);
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
}

} // namespace

// The detector watches every event of the application; it counts the window's
// input and leaves every other receiver untouched.
class TstUserIdleDetector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheWindowsInputCounts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mouse move") << QStringLiteral("mouse move");
        QTest::newRow("key press") << QStringLiteral("key press");
        QTest::newRow("hover") << QStringLiteral("hover");
    }

    // Web engine items and objects half built or half torn down reach the
    // filter too; reading anything of them is undefined.
    void onlyTheWindowsInputCounts()
    {
        QFETCH(QString, kind);
        UserIdleDetector detector;
        QSignalSpy active(&detector, &UserIdleDetector::becameActive);
        detector.start(20);
        QTRY_VERIFY(detector.isIdle());

        const ObjectWithoutTypeInfo opaque = makeObjectWithoutTypeInfo();
        QObject plain;
        // Neither receiver is a window, so the same input that would wake the detector has to
        // leave it idle. Each receiver gets a fresh event, so no accepted flag carries over.
        for (QObject* receiver : {opaque.get(), &plain}) {
            const std::unique_ptr<QEvent> event = inputEvent(kind);
            QCoreApplication::sendEvent(receiver, event.get());
        }
        QVERIFY(detector.isIdle());
        QCOMPARE(active.size(), 0);

        QWindow window;
        const std::unique_ptr<QEvent> event = inputEvent(kind);
        QCoreApplication::sendEvent(&window, event.get());
        // Hover is the exception even on a window: a mouse move or key press gives not idle and
        // one signal, hover gives still idle and none.
        const bool counts = kind != QLatin1String("hover");
        // sendEvent() delivers before it returns, so the state is read at once; running the event
        // loop here could let the 20 ms timeout make the detector idle again.
        QCOMPARE(detector.isIdle(), !counts);
        QCOMPARE(active.size(), counts ? 1 : 0);
    }

    void pausedIgnoresInput()
    {
        UserIdleDetector detector;
        QSignalSpy active(&detector, &UserIdleDetector::becameActive);
        detector.start(20);
        QTRY_VERIFY(detector.isIdle());
        // Pausing keeps the idle state as it was, so the key press below must change neither the
        // flag nor the signal count.
        detector.pause();
        QWindow window;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &key);
        QVERIFY(detector.isIdle());
        QCOMPARE(active.size(), 0);
    }
};

// QWindow needs a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(TstUserIdleDetector)
#include "tst_user_idle_detector.moc"
