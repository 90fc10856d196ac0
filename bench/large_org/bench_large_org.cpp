// The program against a large organization and against the demo, end to
// end, each start in a fresh process of this binary under the display.
//
//   bench_large_org [--runs N] [--trickle-seconds S] [--scale F]
//                   [--renderer-apart]
//   bench_large_org --child=prepare|rows|busy   (started by the run itself)
//
// For each organization the run starts the devserver program (the demo
// without live messages; the large one with its trickle paused at 20 events
// a second), signs in once through the program's own code (not measured),
// makes one unmeasured start to warm the file caches, then N measured
// starts. For each start:
// - first rows: process start to the first frame that shows rows of the
//   chat list, less the splash's fixed hold;
// - resident memory once it holds still after that (within a percent over
//   2 s, 20 s at most).
// Then one more start against the large organization runs the trickle for S
// seconds once memory has settled: the UI thread's busy time per server
// event (from one event poll's reply to the next: the reply, the holders'
// and models' work, the frames that show it; mean and 99th percentile), and
// per trickle interval as well, the frames drawn, the resident memory at the
// start and end of the stretch (and of it, the anonymous part) and at each
// full minute of it (S is 120 unless given, for two minutes); and after
// it, the busiest channel ("general", 10,000 messages) is opened: the time to
// the first frame that shows its message rows.
//
// The figures are medians over the N starts. The last lines, each on its
// own: "demo first rows after splash: N ms", "large first rows after splash:
// N ms", "memory large/demo: X", "event p99: N ms", "memory growth under
// trickle: X %" (its first minute, or all of a shorter one), "memory growth
// in the second minute: X %", "channel 10000 first rows: N ms" and last
// "ratio: X" (the large organization's time to rows over the demo's).
//
// With HALVORY_BENCH_SLOW_EVENTS=<file>, the trickle's start lists there each
// delivery of 1 ms or more: its start, length and UI-thread CPU time in ms,
// the event's type and the receiver, and a line of type -1 where each server
// event's work starts. With HALVORY_BENCH_EVENTS=<file> it lists each server
// event's busy time, UI-thread CPU time and waits for a processor.
//
// --renderer-apart keeps the scene's drawing threads (the render thread and
// a software rasterizer's threads) on half of the processors and every other
// thread of the measured start on the other half, for the trickle: where the
// drawing is done in software it otherwise competes with the UI thread for
// its processor, which a graphics processor would spare it. The figures of
// such a run answer what the UI thread costs apart from that competition;
// the run says so in its output.

#include "app/app_main.h"
#include "app/root_view.h"
#include "core/config/app_constants.h"
#include "first_rows_probe.h"
#include "program_bench.h"
#include "timed_application.h"
#include "bench_smoke.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int splashMs = AppTimings{}.splashDelayMs;
constexpr int trickleIntervalMs = 50;
constexpr auto busiestChannel = "general";
constexpr auto trickleSecondsVariable = "HALVORY_BENCH_TRICKLE_SECONDS";
// A file to list there the trickle's deliveries of 1 ms or more.
constexpr auto slowDeliveriesVariable = "HALVORY_BENCH_SLOW_EVENTS";
// A file to list there the figures of each server event.
constexpr auto eventsVariable = "HALVORY_BENCH_EVENTS";
constexpr auto rendererApartVariable = "HALVORY_BENCH_RENDERER_APART";

int runChild(int argc, char** argv, bool busy)
{
    Main::prepareProcess();  // as main does
    TimedApplication app(argc, argv);
    if (busy && qEnvironmentVariableIsSet(slowDeliveriesVariable))
        app.keepSlowDeliveries(qEnvironmentVariable(slowDeliveriesVariable), 1000000);
    FirstRowsProbe::Options options;
    options.busy = busy;
    options.trickleSeconds = qEnvironmentVariableIntValue(trickleSecondsVariable);
    options.trickleIntervalMs = trickleIntervalMs;
    options.channel = QString::fromLatin1(busiestChannel);
    options.rendererApart = qEnvironmentVariableIntValue(rendererApartVariable) != 0;
    options.eventsPath = qEnvironmentVariable(eventsVariable);
    return program_bench::runProgram(app, [&app, options](RootView& view) { new FirstRowsProbe(view, app, options, &app); });
}

// The figures of one line "<label> <numbers...>" of a child's output.
std::optional<QList<double>> figures(const QByteArray& out, const QByteArray& label)
{
    const qsizetype at = out.startsWith(label + ' ') ? 0 : out.indexOf('\n' + label + ' ');
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at == 0 ? label.size() + 1 : at + label.size() + 2;
    const qsizetype end = out.indexOf('\n', from);
    if (end < 0)
        return std::nullopt;
    QList<double> numbers;
    for (const QByteArray& field : out.mid(from, end - from).split(' '))
        numbers << field.toDouble();
    return numbers;
}

struct Start {
    double rowsMs = 0;
    double settledKib = 0;
};

// One measured start: to its first rows and its settled memory.
std::optional<Start> measureStart(const program_bench::Run& run)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    run.startChild(child, QStringLiteral("rows"));
    Start start;
    QByteArray out;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
        if (start.rowsMs == 0 && out.contains("rows\n"))
            start.rowsMs = double(clock.nsecsElapsed()) / 1e6;
        if (const auto settled = figures(out, "settled")) {
            start.settledKib = settled->value(0);
            break;
        }
        if (clock.elapsed() > 90000)
            break;
    }
    child.waitForFinished(10000);
    if (start.rowsMs == 0 || start.settledKib <= 0) {
        std::fprintf(stderr, "a start did not report: %s %s\n", out.constData(), child.readAllStandardError().constData());
        return std::nullopt;
    }
    return start;
}

struct Busy {
    double meanMs = 0;
    double p99Ms = 0;
    double frames = 0;
    double startKib = 0;
    double endKib = 0;
    double channelMs = 0;
    double cpuP99Ms = 0;
    double cpuMeanMs = 0;
    // Per server event: from one event poll's reply to the next.
    double eventMeanMs = 0;
    double eventP99Ms = 0;
    double eventCpuMeanMs = 0;
    double eventCpuP99Ms = 0;
    double events = 0;
    double startAnonymousKib = 0;
    double endAnonymousKib = 0;
    // How long an event's UI thread stood ready for a processor, on average;
    // the events' p99 without that time.
    double eventWaitedCpuMeanMs = 0;
    double eventLessWaitsP99Ms = 0;
    // With --renderer-apart: the drawing threads kept apart, -1 without.
    int rendererThreads = -1;
    // The resident set at the start and at each full minute of the stretch.
    QList<double> minuteKib;

    // The growth over the given minute of the stretch (1 or 2) in percent;
    // a stretch shorter than a minute gives its whole growth for the first.
    std::optional<double> growthInMinute(int minute) const
    {
        if (minute == 1 && minuteKib.size() < 2)
            return (endKib - startKib) / startKib * 100;
        if (minuteKib.size() <= minute)
            return std::nullopt;
        return (minuteKib.at(minute) - minuteKib.at(minute - 1)) / minuteKib.at(minute - 1) * 100;
    }
};

// The start with the trickle, which the server runs while the child measures.
std::optional<Busy> measureTrickle(const program_bench::Run& run, QProcess& server, int seconds)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    run.startChild(child, QStringLiteral("busy"));
    QByteArray out;
    bool started = false;
    bool stopped = false;
    Busy busy;
    std::optional<QList<double>> events;
    std::optional<QList<double>> channel;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
        if (!started && out.contains("ready\n")) {
            started = true;
            server.write("trickle start\n");
            server.waitForBytesWritten(1000);
        }
        events = figures(out, "events");
        if (events && !stopped) {
            stopped = true;
            server.write("trickle stop\n");
            server.waitForBytesWritten(1000);
        }
        channel = figures(out, "channel");
        if (channel || clock.elapsed() > (seconds + 180) * 1000LL)
            break;
    }
    if (!stopped) {
        server.write("trickle stop\n");
        server.waitForBytesWritten(1000);
    }
    child.waitForFinished(10000);
    if (!events || events->size() != 5 || !channel || channel->value(0) < 0) {
        std::fprintf(stderr, "the start under the trickle did not report: %s %s\n", out.constData(),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    const QList<double> cpu = figures(out, "cpu").value_or(QList<double>{0, 0});
    const QList<double> perEvent = figures(out, "perevent").value_or(QList<double>{0, 0, 0, 0, 0});
    busy = {events->at(0), events->at(1), events->at(2), events->at(3), events->at(4), channel->value(0),
            cpu.value(0), cpu.value(1), perEvent.value(0), perEvent.value(1), perEvent.value(2), perEvent.value(3),
            perEvent.value(4)};
    const QList<double> waited = figures(out, "waitedcpu").value_or(QList<double>{0, 0});
    busy.eventWaitedCpuMeanMs = waited.value(0);
    busy.eventLessWaitsP99Ms = waited.value(1);
    if (const std::optional<QList<double>> renderer = figures(out, "renderer"))
        busy.rendererThreads = int(renderer->value(0));
    const QList<double> anonymous = figures(out, "anonymous").value_or(QList<double>{0, 0});
    busy.startAnonymousKib = anonymous.value(0);
    busy.endAnonymousKib = anonymous.value(1);
    busy.minuteKib = figures(out, "minutes").value_or(QList<double>{});
    return busy;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Organization {
    const char* name;
    QStringList serverOptions;
    double rowsMs = 0;
    double settledKib = 0;
};

// Starts the organization's server, signs in, and measures its starts;
// `then` runs with the server still up. False when anything failed.
bool measureOrganization(Organization& organization, int runs, const std::function<bool(program_bench::Run&, QProcess&)>& then)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return false;
    }
    program_bench::Run run(QCoreApplication::applicationFilePath(), home.path());
    QProcess server;
    if (!run.startServer(server, organization.serverOptions))
        return false;
    bool ok = run.signIn() && measureStart(run).has_value();  // the warm-up start
    QList<double> rows;
    QList<double> memory;
    for (int i = 0; ok && i < runs; ++i) {
        const std::optional<Start> start = measureStart(run);
        ok = start.has_value();
        if (!ok)
            break;
        std::fprintf(stderr, "%s start %d: first rows %.0f ms after process start, settled resident %.1f MiB\n",
                     organization.name, i + 1, start->rowsMs, start->settledKib / 1024);
        rows << start->rowsMs;
        memory << start->settledKib;
    }
    organization.rowsMs = median(rows);
    organization.settledKib = median(memory);
    ok = ok && (!then || then(run, server));
    program_bench::stopServer(server);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child=prepare")
            return program_bench::runSignIn(argc, argv);
        if (arg == "--child=rows" || arg == "--child=busy")
            return runChild(argc, argv, arg == "--child=busy");
    }
    QCoreApplication app(argc, argv);
    int runs = 3;
    int trickleSeconds = 120;
    QString scale = QStringLiteral("1");
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--runs"))
            runs = std::max(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QLatin1String("--trickle-seconds"))
            trickleSeconds = std::max(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QLatin1String("--scale"))
            scale = arguments.at(i + 1);
    }
    if (arguments.contains(QLatin1String("--renderer-apart")))
        qputenv(rendererApartVariable, "1");
    qputenv(trickleSecondsVariable, QByteArray::number(trickleSeconds));

    Organization demo{"demo", {QStringLiteral("--demo"), QStringLiteral("--no-trickle")}};
    Organization large{"large",
                       {QStringLiteral("--large"), QStringLiteral("--large-scale"), scale, QStringLiteral("--trickle-ms"),
                        QString::number(trickleIntervalMs), QStringLiteral("--trickle-paused")}};
    Busy busy;
    if (!measureOrganization(demo, runs, {}))
        return 1;
    const bool largeDone = measureOrganization(large, runs, [&](program_bench::Run& run, QProcess& server) {
        const std::optional<Busy> measured = measureTrickle(run, server, trickleSeconds);
        if (measured)
            busy = *measured;
        return measured.has_value();
    });
    if (!largeDone)
        return 1;

    const double demoRows = demo.rowsMs - splashMs;
    const double largeRows = large.rowsMs - splashMs;
    std::printf("events under trickle: %.0f poll replies, %.0f frames in %d s\n", busy.events, busy.frames,
                trickleSeconds);
    if (busy.rendererThreads >= 0)
        std::printf("drawing threads on processors of their own under trickle: %d\n", busy.rendererThreads);
    std::printf("event mean: %.2f ms\n", busy.eventMeanMs);
    std::printf("event mean of the UI thread's own CPU time: %.2f ms\n", busy.eventCpuMeanMs);
    std::printf("event p99 of the UI thread's own CPU time: %.1f ms\n", busy.eventCpuP99Ms);
    std::printf("event mean of the UI thread's waits for a processor: %.2f ms; event p99 without them: %.1f ms\n",
                busy.eventWaitedCpuMeanMs, busy.eventLessWaitsP99Ms);
    std::printf("per %d ms window: mean %.2f ms, p99 %.1f ms; the UI thread's own CPU time: mean %.2f ms, p99 %.1f ms\n",
                trickleIntervalMs, busy.meanMs, busy.p99Ms, busy.cpuMeanMs, busy.cpuP99Ms);
    std::printf("memory settled: demo %.1f MiB, large %.1f MiB; under trickle %.1f -> %.1f MiB\n",
                demo.settledKib / 1024, large.settledKib / 1024, busy.startKib / 1024, busy.endKib / 1024);
    // What grew: the heap and the graphics driver's buffers, or pages of
    // mapped files (code and fonts first used under the trickle).
    std::printf("of which anonymous %.1f -> %.1f MiB, mapped files and shared %.1f -> %.1f MiB\n",
                busy.startAnonymousKib / 1024, busy.endAnonymousKib / 1024,
                (busy.startKib - busy.startAnonymousKib) / 1024, (busy.endKib - busy.endAnonymousKib) / 1024);
    std::printf("demo first rows after splash: %.0f ms\n", demoRows);
    std::printf("large first rows after splash: %.0f ms\n", largeRows);
    std::printf("memory large/demo: %.2f\n", large.settledKib / demo.settledKib);
    std::printf("event p99: %.1f ms\n", busy.eventP99Ms);
    std::printf("memory growth under trickle: %.1f %%\n", *busy.growthInMinute(1));
    if (const std::optional<double> second = busy.growthInMinute(2))
        std::printf("memory growth in the second minute: %.1f %%\n", *second);
    else
        std::printf("memory growth in the second minute: - (a trickle of %d s)\n", trickleSeconds);
    std::printf("channel 10000 first rows: %.0f ms\n", busy.channelMs);
    std::printf("ratio: %.2f\n", largeRows / demoRows);
    return 0;
}
