// Start-up of the program, signed in to a local devserver with the demo
// organization, against a bare QML Material window; each in a fresh process
// of this binary.
//
//   bench_startup                   runs both and prints "ratio: X" last
//   bench_startup --child=bare      an empty Material ApplicationWindow
//   bench_startup --child=prepare   signs in once (not measured)
//   bench_startup --child=app       the program's start-up, signed in
//   (HALVORY_BENCH_TRACE=1 makes the app child print what it waits for;
//   HALVORY_BENCH_SMAPS=<folder> makes each child copy /proc/self/smaps there
//   at each memory report, as <kind>-<label>-<pid>.smaps)
//
// The run starts the devserver program with the demo organization (no live
// messages) on a free loopback port and a password made up for the run. A
// first, unmeasured child signs in through the program's own code (AuthCubit
// over the real preference file and database in a temporary XDG folder), so
// the measured starts find the profile a returning user has. Credentials
// live in the tests' in-memory store (MemorySecureStore) handed over in an
// owner-only file: a headless run has no desktop keyring, and the product
// binary knows nothing of it.
//
// What is measured, with the program's real timings:
// - "first frame": process start to the first frame of the main window, the
//   splash. Its ratio to the bare window's first frame is the "ratio:" line:
//   it is what start-up itself costs before the user sees the program.
// - "shell": process start to the first frame that shows the signed-in
//   shell: location "/messenger", the shell's initial data loaded (its body
//   instead of the spinner) and the root navigator's fade finished. The
//   splash holds the user for a fixed 3 s by design, so this figure is
//   reported with those 3 s taken off as well, and as the time past the
//   splash's first frame plus 3 s (the sign-in hand-off: the fade to the
//   shell and its initial data). It is not put in the ratio, which would
//   otherwise measure a deliberate wait.
// - memory: resident set and proportional set (shared pages divided among
//   the processes that map them) 1.5 s after the first frame (the first
//   screen, still the splash) and 1.5 s after the shell (signed in), each as
//   a ratio to the bare window's 1.5 s after its first frame. "memory ratio:"
//   is the signed-in resident ratio.

#include "app/app_main.h"
#include "app/root_view.h"
#include "core/config/app_constants.h"
#include "program_bench.h"
#include "shell_watch.h"
#include "bench_smoke.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int settleMs = 1500;
constexpr int splashMs = AppTimings{}.splashDelayMs;
std::optional<program_bench::Run> g_run;

// A copy of this process's map with its figures per mapping, for finding
// what the program holds beyond the bare window.
void keepMemoryMap(const char* label)
{
    const QString folder = qEnvironmentVariable("HALVORY_BENCH_SMAPS");
    if (folder.isEmpty())
        return;
    QFile map(QStringLiteral("/proc/self/smaps"));
    QFile copy(QStringLiteral("%1/%2-%3-%4.smaps")
                   .arg(folder, QCoreApplication::arguments().value(1).section(u'=', 1), QLatin1String(label))
                   .arg(QCoreApplication::applicationPid()));
    if (map.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(map.readAll());
}

// Prints "<label> <resident KiB> <proportional KiB>" once the window has
// settled; quits after it when `last`.
void reportMemoryLater(const char* label, bool last)
{
    QTimer::singleShot(settleMs, [label, last] {
        const QByteArray figures = program_bench::memoryKib();
        keepMemoryMap(label);
        std::printf("%s %s\n", label, figures.constData());
        std::fflush(stdout);
        if (last)
            QCoreApplication::exit(0);
    });
}

// Prints "frame" at the window's first frame; `then` runs after it.
void reportFirstFrame(QQuickWindow* window, std::function<void()> then)
{
    auto seen = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [seen, then = std::move(then)] {
        if (*seen)
            return;
        *seen = true;
        program_bench::say("frame");
        then();
    }, Qt::QueuedConnection);
}

int runBare(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1280; height: 800; "
                    "visible: true; title: \"bare\" }");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 2;
    reportFirstFrame(window, [] { reportMemoryLater("first", true); });
    return QGuiApplication::exec();
}

int runApp(int argc, char** argv)
{
    Main::prepareProcess();  // as main does
    QGuiApplication app(argc, argv);
    return program_bench::runProgram(app, [&app](RootView& rootView) {
        reportFirstFrame(rootView.window(), [] { reportMemoryLater("first", false); });
        new ShellWatch(rootView, [] {
            program_bench::say("shell");
            reportMemoryLater("signed", true);
        }, &app);
    });
}

struct Memory {
    double rssKib = 0;
    double pssKib = 0;
};

struct Sample {
    double seconds = 0;
    double shellSeconds = 0;
    Memory first;
    Memory signedIn;
};

// The figures of a "<label> <rss> <pss>" line of a child's output.
std::optional<Memory> memoryLine(const QByteArray& out, const QByteArray& label)
{
    const qsizetype at = out.indexOf(label + ' ');
    const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = out.mid(at, end - at).split(' ');
    if (fields.size() != 3)
        return std::nullopt;
    return Memory{fields.at(1).toDouble(), fields.at(2).toDouble()};
}

// Starts a child and waits for its report; a child that fails stops the run.
Sample runChild(const QString& kind, benchmark::State& state)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    g_run->startChild(child, kind);
    Sample sample;
    QByteArray out;
    const bool needsShell = kind == QStringLiteral("app");
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(20);
        out += child.readAllStandardOutput();
        if (sample.seconds == 0 && out.contains("frame\n"))
            sample.seconds = clock.nsecsElapsed() / 1e9;
        if (sample.shellSeconds == 0 && out.contains("shell\n"))
            sample.shellSeconds = clock.nsecsElapsed() / 1e9;
        if (memoryLine(out, needsShell ? "signed" : "first"))
            break;
        if (clock.elapsed() > 30000)
            break;
    }
    child.waitForFinished(10000);
    const std::optional<Memory> first = memoryLine(out, "first");
    const std::optional<Memory> signedIn = memoryLine(out, "signed");
    if (sample.seconds == 0 || !first || (needsShell && (sample.shellSeconds == 0 || !signedIn))) {
        state.SkipWithError(("child " + kind.toStdString() + " did not report: " + out.toStdString()
                             + child.readAllStandardError().toStdString()).c_str());
        return {};
    }
    sample.first = *first;
    sample.signedIn = signedIn.value_or(Memory{});
    return sample;
}

struct Figures {
    double time = 0;
    double shellTime = 0;
    Memory first;
    Memory signedIn;
};
Figures g_figures[2];

void measure(benchmark::State& state, const QString& kind, int slot)
{
    Figures total;
    int runs = 0;
    for (auto _ : state) {
        const Sample sample = runChild(kind, state);
        if (sample.seconds == 0)
            break;
        state.SetIterationTime(sample.seconds);
        total.time += sample.seconds;
        total.shellTime += sample.shellSeconds;
        total.first.rssKib += sample.first.rssKib;
        total.first.pssKib += sample.first.pssKib;
        total.signedIn.rssKib += sample.signedIn.rssKib;
        total.signedIn.pssKib += sample.signedIn.pssKib;
        ++runs;
    }
    if (runs == 0)
        return;
    Figures& mean = g_figures[slot];
    mean = {total.time / runs, total.shellTime / runs,
            Memory{total.first.rssKib / runs, total.first.pssKib / runs},
            Memory{total.signedIn.rssKib / runs, total.signedIn.pssKib / runs}};
    state.counters["first_rss_MiB"] = mean.first.rssKib / 1024;
    state.counters["first_pss_MiB"] = mean.first.pssKib / 1024;
    if (mean.signedIn.rssKib > 0) {
        state.counters["signed_rss_MiB"] = mean.signedIn.rssKib / 1024;
        state.counters["signed_pss_MiB"] = mean.signedIn.pssKib / 1024;
    }
    state.counters["first_frame_ms"] = mean.time * 1000;
    if (mean.shellTime > 0)
        state.counters["shell_ms"] = mean.shellTime * 1000;
}

void BM_BareMaterialWindow(benchmark::State& state) { measure(state, QStringLiteral("bare"), 0); }
void BM_HalvoryStartupSignedIn(benchmark::State& state) { measure(state, QStringLiteral("app"), 1); }


} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child=bare")
            return runBare(argc, argv);
        if (arg == "--child=prepare")
            return program_bench::runSignIn(argc, argv);
        if (arg == "--child=app")
            return runApp(argc, argv);
    }
    QCoreApplication app(argc, argv);

    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    g_run.emplace(QCoreApplication::applicationFilePath(), home.path());
    QProcess server;
    if (!g_run->startServer(server, {QStringLiteral("--demo"), QStringLiteral("--no-trickle")}))
        return 1;
    if (!g_run->signIn()) {
        program_bench::stopServer(server);
        return 1;
    }

    // One unmeasured start of each, so neither pays for cold file caches.
    for (const char* kind : {"bare", "app"}) {
        QProcess warmUp;
        g_run->startChild(warmUp, QLatin1String(kind));
        warmUp.waitForFinished(30000);
    }
    bench_smoke::initialize(argc, argv);
    benchmark::RegisterBenchmark("BM_BareMaterialWindow", BM_BareMaterialWindow)
        ->UseManualTime()
        ->Iterations(bench_smoke::pick(5, 1))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HalvoryStartupSignedIn", BM_HalvoryStartupSignedIn)
        ->UseManualTime()
        ->Iterations(bench_smoke::pick(5, 1))
        ->Unit(benchmark::kMillisecond);
    const bool measured = bench_smoke::runBenchmarks();
    program_bench::stopServer(server);

    const Figures& bare = g_figures[0];
    const Figures& program = g_figures[1];
    if (!measured || bare.time <= 0 || bare.first.rssKib <= 0 || bare.first.pssKib <= 0 || program.time <= 0) {
        std::fprintf(stderr, "a start did not report its figures\n");
        return 1;
    }
    {
        std::printf("first frame (splash), signed in: %.0f ms; bare window: %.0f ms\n", program.time * 1000,
                    bare.time * 1000);
        std::printf("signed-in shell shown: %.0f ms; without the splash's fixed %d ms: %.0f ms "
                    "(%.0f ms after the splash's first frame plus its %d ms)\n",
                    program.shellTime * 1000, splashMs, program.shellTime * 1000 - splashMs,
                    (program.shellTime - program.time) * 1000 - splashMs, splashMs);
        std::printf("memory at the first screen: resident %.2f (target at most 1.2), proportional %.2f\n",
                    program.first.rssKib / bare.first.rssKib, program.first.pssKib / bare.first.pssKib);
        std::printf("memory signed in: resident %.2f (target at most 1.3), proportional %.2f\n",
                    program.signedIn.rssKib / bare.first.rssKib, program.signedIn.pssKib / bare.first.pssKib);
        std::printf("memory ratio: %.2f\n", program.signedIn.rssKib / bare.first.rssKib);
        std::printf("ratio: %.2f\n", program.time / bare.time);
    }
    return 0;
}
