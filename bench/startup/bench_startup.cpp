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
// live in a benchmark-only store (BenchSecureStore) handed over in an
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
#include "bench_secure_store.h"
#include "shell_watch.h"
#include "core/config/app_constants.h"
#include "core/config/settings_preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "app/registrations/injection.h"
#include "core/errors/state_error.h"
#include "core/utils/spawn_guarded.h"
#include "features/auth/auth_cubit.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int settleMs = 1500;
constexpr int splashMs = AppTimings{}.splashDelayMs;
constexpr auto demoEmail = "demo@halvory.local";
// Where the credentials file is, for the sign-in child and the measured ones.
constexpr auto secretsVariable = "HALVORY_BENCH_SECRETS";
constexpr auto serverVariable = "HALVORY_BENCH_SERVER";
// The devserver reads its password from here; the sign-in child too. The
// measured children never get it.
constexpr auto passwordVariable = "HALVORY_DEVSERVER_PASSWORD";

QString g_self;
QProcessEnvironment g_childEnvironment;

void nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("HalvoryBench"));
}

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// "<resident KiB> <proportional KiB>" of this process.
QByteArray memoryKib()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return "-1 -1";
    QByteArray rss = "-1";
    QByteArray pss = "-1";
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields.at(0) == "Rss:")
            rss = fields.at(1);
        else if (fields.size() >= 2 && fields.at(0) == "Pss:")
            pss = fields.at(1);
    }
    return rss + ' ' + pss;
}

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
        const QByteArray figures = memoryKib();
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
        say("frame");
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

// Signs in to the devserver through the program's own holder, then hands
// the credentials to the measured children.
QCoro::Task<void> signIn(DependencyContainer& container, std::shared_ptr<BenchSecureStore> store)
{
    auto preferences = std::make_shared<SettingsPreferencesStore>();
    co_await AppConstants::init(*preferences);
    co_await configureDependencies(container, preferences);
    container.registerLazySingleton<SecureStore>(
        [store](DependencyContainer&) { return std::shared_ptr<SecureStore>(store); });
    std::shared_ptr<AuthCubit> auth = container.get<AuthCubit>();
    co_await auth->saveBaseUrlAsync(qEnvironmentVariable(serverVariable));
    if (!auth->hasBaseUrl())
        throw StateError(QStringLiteral("The devserver's organization could not be added"));
    co_await auth->loginAsync(QString::fromLatin1(demoEmail), qEnvironmentVariable(passwordVariable));
    if (!auth->isAuthorized() || store->isEmpty())
        throw StateError(QStringLiteral("The sign-in stored no credentials"));
    if (!store->save(qEnvironmentVariable(secretsVariable)))
        throw StateError(QStringLiteral("The credentials could not be handed over"));
    QCoreApplication::exit(0);
}

int runPrepare(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    nameApplication();
    int code = 0;
    {
        DependencyContainer container;
        container.makeCurrent();
        auto store = std::make_shared<BenchSecureStore>();
        QTimer::singleShot(0, &app, [&container, store] {
            spawnGuarded(signIn(container, store), QStringLiteral("bench sign-in"),
                         [](std::exception_ptr) { QCoreApplication::exit(3); });
        });
        code = QGuiApplication::exec();
    }
    return code;
}

int runApp(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    nameApplication();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    int code = 0;
    {
        DependencyContainer container;
        container.makeCurrent();
        RootView rootView;
        StartupContext context;
        context.container = &container;
        context.openPreferences = []() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::make_shared<SettingsPreferencesStore>();
        };
        // The benchmark's credential store in place of the desktop keyring,
        // put in right after registration, before anything reads credentials.
        context.overrideDependencies = [](DependencyContainer& c) {
            auto store = std::make_shared<BenchSecureStore>();
            if (!store->load(qEnvironmentVariable(secretsVariable)))
                throw StateError(QStringLiteral("The benchmark's credentials could not be read"));
            c.registerLazySingleton<SecureStore>(
                [store](DependencyContainer&) { return std::shared_ptr<SecureStore>(store); });
        };
        context.showRootView = [&rootView, &container, &app] {
            rootView.show(container);
            reportFirstFrame(rootView.window(), [] { reportMemoryLater("first", false); });
            new ShellWatch(rootView, [] {
                say("shell");
                reportMemoryLater("signed", true);
            }, &app);
        };
        QTimer::singleShot(0, &app, [&context] {
            spawnGuarded(Main::startApp(context), QStringLiteral("start-up"),
                         [](std::exception_ptr) { QCoreApplication::exit(3); });
        });
        code = QGuiApplication::exec();
    }
    return code;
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
    child.setProcessEnvironment(g_childEnvironment);
    QElapsedTimer clock;
    clock.start();
    child.start(g_self, {QStringLiteral("--child=") + kind});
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

BENCHMARK(BM_BareMaterialWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalvoryStartupSignedIn)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The devserver with the demo organization on a free port; its address, or
// empty when it did not come up.
QString startDevServer(QProcess& server, const QString& password)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(passwordVariable), password);
    server.setProcessEnvironment(env);
    server.start(QStringLiteral(HALVORY_DEVSERVER_PATH),
                 {QStringLiteral("--demo"), QStringLiteral("--no-trickle"), QStringLiteral("--port"), QStringLiteral("0")});
    const QByteArray marker("listening on ");
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000 && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
        const qsizetype at = out.indexOf(marker);
        const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
        if (end > at)
            return QString::fromUtf8(out.mid(at + marker.size(), end - at - marker.size())).trimmed();
    }
    return {};
}

bool signInOnce(const QString& serverUrl, const QString& password)
{
    QProcessEnvironment env = g_childEnvironment;
    env.insert(QString::fromLatin1(serverVariable), serverUrl);
    env.insert(QString::fromLatin1(passwordVariable), password);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(g_self, {QStringLiteral("--child=prepare")});
    return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child=bare")
            return runBare(argc, argv);
        if (arg == "--child=prepare")
            return runPrepare(argc, argv);
        if (arg == "--child=app")
            return runApp(argc, argv);
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();

    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    g_childEnvironment = QProcessEnvironment::systemEnvironment();
    g_childEnvironment.remove(QString::fromLatin1(passwordVariable));
    g_childEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    g_childEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    g_childEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    g_childEnvironment.insert(QString::fromLatin1(secretsVariable), home.filePath(QStringLiteral("credentials.json")));

    // A password of this run only: nothing built in, nothing on a command line.
    const QString password = QString::number(QRandomGenerator::system()->generate64(), 36)
                             + QString::number(QRandomGenerator::system()->generate64(), 36);
    QProcess server;
    const QString serverUrl = startDevServer(server, password);
    if (serverUrl.isEmpty()) {
        std::fprintf(stderr, "the devserver did not start: %s\n", server.readAllStandardError().constData());
        return 1;
    }
    if (!signInOnce(serverUrl, password)) {
        std::fprintf(stderr, "the sign-in before the measurement failed\n");
        server.kill();
        server.waitForFinished(5000);
        return 1;
    }

    // One unmeasured start of each, so neither pays for cold file caches.
    for (const char* kind : {"bare", "app"}) {
        QProcess warmUp;
        warmUp.setProcessEnvironment(g_childEnvironment);
        warmUp.start(g_self, {QStringLiteral("--child=") + QLatin1String(kind)});
        warmUp.waitForFinished(30000);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();

    const Figures& bare = g_figures[0];
    const Figures& program = g_figures[1];
    if (bare.time > 0 && bare.first.rssKib > 0 && bare.first.pssKib > 0 && program.time > 0) {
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
