// Start-up of the program against a bare QML Material window, each in a
// fresh process of this binary: the time from the process start to the
// first frame, and the resident memory once the window has settled.
//
//   bench_startup                 runs both and prints "ratio: X" last
//   bench_startup --child=app     the program's start-up and root view
//   bench_startup --child=bare    an empty Material ApplicationWindow
//
// The program is measured signed out (the splash is its first frame); the
// signed-in shell waits for the accounts subsystem.

#include "app/app_main.h"
#include "app/root_view.h"
#include "core/config/settings_preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/utils/spawn_guarded.h"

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

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int settleMs = 1500;
QString g_self;

qint64 residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// Prints "frame" at the first frame, then "rss <KiB>" after settling, and quits.
void reportFrames(QQuickWindow* window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        static bool seen = false;
        if (seen)
            return;
        seen = true;
        std::printf("frame\n");
        std::fflush(stdout);
        QTimer::singleShot(settleMs, [] {
            std::printf("rss %lld\n", static_cast<long long>(residentKib()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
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
    reportFrames(window);
    return QGuiApplication::exec();
}

int runApp(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("HalvoryBench"));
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
        context.showRootView = [&rootView, &container] {
            rootView.show(container);
            reportFrames(rootView.window());
        };
        QTimer::singleShot(0, &app, [&context] {
            spawnGuarded(Main::startApp(context), QStringLiteral("start-up"),
                         [](std::exception_ptr) { QCoreApplication::exit(3); });
        });
        code = QGuiApplication::exec();
    }
    return code;
}

struct Sample {
    double seconds = 0;
    double rssKib = 0;
};

// Starts a child and waits for its report; a child that fails stops the run.
Sample runChild(const QString& kind, benchmark::State& state)
{
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    child.start(g_self, {QStringLiteral("--child=") + kind});
    Sample sample;
    QByteArray out;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
        if (sample.seconds == 0 && out.contains("frame\n"))
            sample.seconds = clock.nsecsElapsed() / 1e9;
        if (out.contains("rss "))
            break;
        if (clock.elapsed() > 30000)
            break;
    }
    child.waitForFinished(10000);
    const qsizetype at = out.indexOf("rss ");
    if (sample.seconds == 0 || at < 0) {
        state.SkipWithError(("child " + kind.toStdString() + " did not report: " + out.toStdString()
                             + child.readAllStandardError().toStdString()).c_str());
        return sample;
    }
    sample.rssKib = out.mid(at + 4).trimmed().split('\n').constFirst().toDouble();
    return sample;
}

double g_time[2] = {0, 0};
double g_rss[2] = {0, 0};

void measure(benchmark::State& state, const QString& kind, int slot)
{
    double totalTime = 0, totalRss = 0;
    int runs = 0;
    for (auto _ : state) {
        const Sample sample = runChild(kind, state);
        state.SetIterationTime(sample.seconds);
        totalTime += sample.seconds;
        totalRss += sample.rssKib;
        ++runs;
    }
    if (runs == 0)
        return;
    g_time[slot] = totalTime / runs;
    g_rss[slot] = totalRss / runs;
    state.counters["rss_MiB"] = g_rss[slot] / 1024;
    state.counters["first_frame_ms"] = g_time[slot] * 1000;
}

void BM_BareMaterialWindow(benchmark::State& state) { measure(state, QStringLiteral("bare"), 0); }
void BM_HalvoryStartupSignedOut(benchmark::State& state) { measure(state, QStringLiteral("app"), 1); }

BENCHMARK(BM_BareMaterialWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalvoryStartupSignedOut)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child=bare")
            return runBare(argc, argv);
        if (arg == "--child=app")
            return runApp(argc, argv);
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    // One unmeasured start of each, so neither pays for cold file caches.
    for (const char* kind : {"bare", "app"}) {
        QProcess warmUp;
        warmUp.start(g_self, {QStringLiteral("--child=") + QLatin1String(kind)});
        warmUp.waitForFinished(30000);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_time[0] > 0 && g_rss[0] > 0) {
        std::printf("memory ratio: %.2f (target at most 1.6)\n", g_rss[1] / g_rss[0]);
        std::printf("ratio: %.2f\n", g_time[1] / g_time[0]);
    }
    return 0;
}
