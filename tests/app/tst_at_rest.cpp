// A program at rest draws nothing and burns no CPU: signed in to the demo
// organization (no live messages), window open, first with the server up
// and nothing happening, then with the server gone and the connection
// backing off. Each phase settles, then counts the frames the window swaps
// and the process's CPU time; both are printed per minute.
// HALVORY_AT_REST_SECONDS sets the measured window (default 15; 60 for the
// full measurement).
#include "e2e_harness.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>

namespace {

struct Rest {
    int frames = 0;
    double cpuMs = 0;
    double seconds = 0;
    double framesPerMinute() const { return frames * 60.0 / seconds; }
    double cpuMsPerMinute() const { return cpuMs * 60.0 / seconds; }
};

int measuredSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("HALVORY_AT_REST_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 15;
}

// Waits without polling (QTest::qWait wakes every few milliseconds, which
// would be the test's own CPU time).
void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits `settleSeconds`, then on until three seconds pass without a frame
// (a loaded machine finishes the first loads late), at most a minute more.
void settle(QQuickWindow* window, int settleSeconds)
{
    idle(settleSeconds * 1000);
    QElapsedTimer quiet;
    quiet.start();
    const QMetaObject::Connection restart =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&quiet] { quiet.restart(); });
    QElapsedTimer limit;
    limit.start();
    while (quiet.elapsed() < 3000 && limit.elapsed() < 60000)
        idle(500);
    QObject::disconnect(restart);
}

// Frames and CPU over `seconds` once settled. std::clock is the process's
// processor time here (Linux).
Rest measure(QQuickWindow* window, int settleSeconds, int seconds)
{
    settle(window, settleSeconds);
    Rest rest;
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&rest] { ++rest.frames; });
    const std::clock_t cpuStart = std::clock();
    QElapsedTimer wall;
    wall.start();
    idle(seconds * 1000);
    rest.cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    rest.seconds = double(wall.elapsed()) / 1000.0;
    QObject::disconnect(counting);
    return rest;
}

void print(const char* phase, const Rest& rest)
{
    qInfo("%s: %d frames in %.1f s (%.1f per minute), CPU %.0f ms (%.0f ms per minute, %.2f %% of a core)", phase,
          rest.frames, rest.seconds, rest.framesPerMinute(), rest.cpuMs, rest.cpuMsPerMinute(),
          rest.cpuMs / (rest.seconds * 10.0));
}

} // namespace

class TstAtRest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { e2e::prepareScreenTests(); }
    void drawsNothingAndBurnsNoCpu();
};

void TstAtRest::drawsNothingAndBurnsNoCpu()
{
    e2e::DemoServer server;
    e2e::Profile profile;
    e2e::Harness harness(profile);
    harness.signInToDemo(server);
    QQuickWindow* window = harness.window();
    const int seconds = measuredSeconds();

    const Rest up = measure(window, 10, seconds);
    print("server up, nothing happening", up);
    // Alone it draws nothing; beside other tests on one display, their
    // windows can expose ours now and then.
    QVERIFY2(up.frames <= 3, qPrintable(QStringLiteral("%1 frames").arg(up.frames)));
    QVERIFY2(up.cpuMs < up.seconds * 10.0, "more than 1 % of a core at rest");

    server.server->stop();
    const Rest down = measure(window, 10, seconds);
    print("server stopped, backing off", down);
    QVERIFY2(down.cpuMs < down.seconds * 10.0, "more than 1 % of a core while backing off");
    // A status change draws a frame or two; nothing animates in between.
    QVERIFY2(down.framesPerMinute() <= 20, qPrintable(QStringLiteral("%1 frames").arg(down.frames)));
}

QTEST_MAIN(TstAtRest)
#include "tst_at_rest.moc"
