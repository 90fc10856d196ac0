/*
 * Runs the whole program in child processes against a server started for the occasion. The parent
 * starts the server and learns its address, lets one child sign in, and then starts the measured
 * children, in that order, since each step needs what the one before left behind. Parent and
 * children share settings through environment variables, and the credentials pass through a file
 * whose path is one of them. Both kinds of child put an in-memory store in place of the registered
 * one before anything asks for it.
 */
#include "program_bench.h"

#include "app/app_main.h"
#include "app/registrations/injection.h"
#include "app/root_view.h"
#include "core/config/app_constants.h"
#include "core/config/settings_preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/errors/state_error.h"
#include "core/utils/spawn_guarded.h"
#include "features/auth/auth_cubit.h"
#include "services/token_storage/cached_secure_store.h"
#include "secrets_file.h"
#include "support/memory_secure_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

namespace program_bench {

namespace {

// Where the credentials file is, for the sign-in child and the measured ones.
constexpr auto secretsVariable = "HALVORY_BENCH_SECRETS";
// Set by signIn() for the sign-in child.
constexpr auto serverVariable = "HALVORY_BENCH_SERVER";
// The devserver reads its password from here; the sign-in child too. The
// measured children never get it.
constexpr auto passwordVariable = "HALVORY_DEVSERVER_PASSWORD";

// Signs in to the devserver through the program's own holder, then hands
// the credentials to the measured children.
QCoro::Task<void> signInTask(DependencyContainer& container, std::shared_ptr<MemorySecureStore> store)
{
    auto preferences = std::make_shared<SettingsPreferencesStore>();
    co_await AppConstants::init(*preferences);
    co_await configureDependencies(container, preferences);
    // Registered after the program's own dependencies and before AuthCubit is first resolved, so
    // the sign-in writes into this store. The lambda shares the object, which is how the values
    // can be read back below.
    container.registerLazySingleton<SecureStore>(
        [store](DependencyContainer&) { return std::shared_ptr<SecureStore>(store); });
    std::shared_ptr<AuthCubit> auth = container.get<AuthCubit>();
    co_await auth->saveBaseUrlAsync(qEnvironmentVariable(serverVariable));
    // The outcome is read from the holder's state after each step; a failure becomes an exception,
    // which ends the child with code 3.
    if (!auth->hasBaseUrl())
        throw StateError(QStringLiteral("The devserver's organization could not be added"));
    co_await auth->loginAsync(QString::fromLatin1(demoEmail), qEnvironmentVariable(passwordVariable));
    // Being signed in is not enough: with an empty store the measured children would have nothing
    // to start from.
    if (!auth->isAuthorized() || store->values.isEmpty())
        throw StateError(QStringLiteral("The sign-in stored no credentials"));
    if (!saveSecrets(store->values, qEnvironmentVariable(secretsVariable)))
        throw StateError(QStringLiteral("The credentials could not be handed over"));
    QCoreApplication::exit(0);
}

} // namespace

// Qt builds its per-application paths from this name, so the sign-in child and the measured ones
// must both set it to find the same files in the profile.
void nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("HalvoryBench"));
}

// Standard output to a pipe is buffered in blocks; without the flush the parent would get the line
// late, perhaps only at exit.
void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

Memory memory()
{
    Memory figures;
    // The kernel's totals over all mappings, read in one go so the three figures belong together.
    // Where the file does not exist they stay at -1.
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return figures;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        // A line such as "Rss:   12345 kB" becomes the fields "Rss:", "12345" and "kB". Whole
        // first fields are compared, so "Pss_Anon:" is not taken for "Pss:".
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "Rss:")
            figures.residentKib = fields.at(1).toDouble();
        else if (fields.at(0) == "Pss:")
            figures.proportionalKib = fields.at(1).toDouble();
        else if (fields.at(0) == "Anonymous:")
            figures.anonymousKib = fields.at(1).toDouble();
    }
    return figures;
}

// Whole numbers without an exponent, split by one space, for the parent to parse; unknown figures
// come out as "-1 -1".
QByteArray memoryKib()
{
    const Memory figures = memory();
    return QByteArray::number(figures.residentKib, 'f', 0) + ' ' + QByteArray::number(figures.proportionalKib, 'f', 0);
}

double residentKib()
{
    return memory().residentKib;
}

int runSignIn(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    nameApplication();
    int code = 0;
    {
        // The inner block destroys the container while the application object still exists.
        DependencyContainer container;
        container.makeCurrent();
        auto store = std::make_shared<MemorySecureStore>();
        // Started from inside the event loop, because an exit() called before exec() runs would
        // have no effect.
        QTimer::singleShot(0, &app, [&container, store] {
            spawnGuarded(signInTask(container, store), QStringLiteral("bench sign-in"),
                         [](std::exception_ptr) { QCoreApplication::exit(3); });
        });
        code = QGuiApplication::exec();
    }
    return code;
}

int runProgram(QGuiApplication& app, const std::function<void(RootView&)>& shown)
{
    nameApplication();
    // The style has to be set before any QML that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    int code = 0;
    {
        DependencyContainer container;
        container.makeCurrent();
        // Declared after the container, so the view is destroyed first and never outlives the
        // objects it was shown with.
        RootView rootView;
        StartupContext context;
        context.container = &container;
        context.openPreferences = []() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::make_shared<SettingsPreferencesStore>();
        };
        // The benchmark's credential store in place of the desktop keyring,
        // put in right after registration, before anything reads credentials.
        context.overrideDependencies = [](DependencyContainer& c) {
            // A file that is absent or unreadable stops the start-up here with code 3, so a
            // signed-out program is not measured by mistake.
            const std::optional<QHash<QString, QString>> secrets = loadSecrets(qEnvironmentVariable(secretsVariable));
            if (!secrets)
                throw StateError(QStringLiteral("The benchmark's credentials could not be read"));
            auto store = std::make_shared<MemorySecureStore>();
            store->values = *secrets;
            // Kept in memory over it as the program keeps the keyring's.
            auto cached = std::make_shared<CachedSecureStore>(store);
            c.registerLazySingleton<SecureStore>(
                [cached](DependencyContainer&) { return std::shared_ptr<SecureStore>(cached); });
        };
        // The lambdas refer to locals of this function and to `shown`; that holds because exec()
        // returns before any of them goes away.
        context.showRootView = [&rootView, &container, &shown] {
            rootView.show(container);
            shown(rootView);
        };
        QTimer::singleShot(0, &app, [&context] {
            spawnGuarded(Main::startApp(context), QStringLiteral("start-up"),
                         [](std::exception_ptr) { QCoreApplication::exit(3); });
        });
        code = QGuiApplication::exec();
    }
    return code;
}

Run::Run(QString self, const QString& home) : m_self(std::move(self))
{
    m_environment = QProcessEnvironment::systemEnvironment();
    // Removed even when the parent itself inherited one, since startChild() passes this
    // environment on as it is.
    m_environment.remove(QString::fromLatin1(passwordVariable));
    // These three directories give the children a profile under `home`, apart from the user's own
    // settings, data and cache.
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    m_environment.insert(QString::fromLatin1(secretsVariable), home + QStringLiteral("/credentials.json"));
    // A password of this run only: nothing built in, nothing on a command line.
    m_password = QString::number(QRandomGenerator::system()->generate64(), 36)
               + QString::number(QRandomGenerator::system()->generate64(), 36);
}

bool Run::startServer(QProcess& server, const QStringList& options)
{
    // The server gets the parent's plain environment plus the password, not the children's
    // profile.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(passwordVariable), m_password);
    server.setProcessEnvironment(env);
    // Port 0 lets the system choose a free port, so the address has to be read from the server's
    // output.
    server.start(QStringLiteral(HALVORY_DEVSERVER_PATH), options + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
    const QByteArray marker("listening on ");
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Gives up after 60 seconds, or at once when the process has ended or could not be started.
    while (clock.elapsed() < 60000 && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(100);
        // Output may arrive in pieces, so it is gathered and searched again each time.
        out += server.readAllStandardOutput();
        const qsizetype at = out.indexOf(marker);
        const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
        // Holds only once the line is complete, so a half-received address is never used. For
        // "listening on X" and a line break, `at` is 0 and `end` is 14; the marker has 13
        // characters, which leaves one, the X.
        if (end > at) {
            m_serverUrl = QString::fromUtf8(out.mid(at + marker.size(), end - at - marker.size())).trimmed();
            return true;
        }
    }
    std::fprintf(stderr, "the devserver did not start: %s\n", server.readAllStandardError().constData());
    return false;
}

bool Run::signIn()
{
    // A copy, so the password and the server address stay out of the environment that the measured
    // children receive.
    QProcessEnvironment env = m_environment;
    env.insert(QString::fromLatin1(serverVariable), m_serverUrl);
    env.insert(QString::fromLatin1(passwordVariable), m_password);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(m_self, {QStringLiteral("--child=prepare")});
    // A timeout, a crash and a non-zero code all count as failure; the exit code alone would say
    // nothing after a crash.
    const bool done = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!done)
        std::fprintf(stderr, "the sign-in before the measurement failed\n");
    return done;
}

// Returns without waiting. The caller keeps the QProcess alive, reads the lines the child sends
// through say() and waits for its end.
void Run::startChild(QProcess& child, const QString& kind) const
{
    child.setProcessEnvironment(m_environment);
    child.start(m_self, {QStringLiteral("--child=") + kind});
}

void stopServer(QProcess& server)
{
    // Asks the server to end and gives it five seconds before forcing it.
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
}

} // namespace program_bench
