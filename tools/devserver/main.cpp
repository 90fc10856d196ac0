/*
 * Runs a local development server as a console program. The options are checked first, then one of
 * three organizations is seeded into the server, the browser sign-in and the update host are
 * prepared, and only then does the port open. After that the live messages start or wait for a
 * command, the update host gets its version index, and a summary goes to standard output before
 * the event loop takes over. Bad option values end the program with 2, a file or port that cannot
 * be used with 1.
 */
#include "devserver/demo/demo_organization.h"
#include "devserver/demo/demo_trickle.h"
#include "devserver/endpoints/update_host.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/browser_login_store.h"
#include "devserver/large/large_trickle.h"
#include "devserver/stdin_commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <memory>

namespace {

constexpr auto defaultEmail = "demo@halvory.local";
// The demo account's password when neither --password nor the environment
// gives one. Demo data only; never used by the client.
constexpr auto defaultPassword = "halvory-demo";
// Used both as the option's default value and in its help text, so the two agree.
constexpr int defaultTrickleMs = 6000;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("halvory-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zulip-compatible development server with a demo organization. Listens on 127.0.0.1 only."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0 picks a free one)."),
                                  QStringLiteral("port"), QStringLiteral("9991"));
    QCommandLineOption emailOption(QStringLiteral("email"),
                                   QStringLiteral("E-mail of the demo user (default %1).").arg(QLatin1String(defaultEmail)),
                                   QStringLiteral("email"), QString::fromLatin1(defaultEmail));
    // This option has no default value on purpose: an empty result is how the code below learns
    // that it must look at the environment next.
    QCommandLineOption passwordOption(
        QStringLiteral("password"),
        QStringLiteral("Password of the demo user. Default: the environment variable HALVORY_DEVSERVER_PASSWORD, "
                       "else \"%1\".")
            .arg(QLatin1String(defaultPassword)),
        QStringLiteral("password"));
    QCommandLineOption demoOption(QStringLiteral("demo"),
                                  QStringLiteral("Load the demo organization: colleagues, channels, chats with a few "
                                                 "days of history, drafts, folders and services."));
    QCommandLineOption largeOption(
        QStringLiteral("large"),
        QStringLiteral("Load a large organization instead: 5,000 users, 2,000 channels (600 subscribed), a year of "
                       "history with 200,000 messages (20,000 unread), 40 folders and drafts; the same at every "
                       "start."));
    QCommandLineOption largeScaleOption(
        QStringLiteral("large-scale"),
        QStringLiteral("With --large: scale every figure by this factor (0 < factor <= 1; default 1)."),
        QStringLiteral("factor"), QStringLiteral("1"));
    QCommandLineOption trickleOption(
        QStringLiteral("trickle-ms"),
        QStringLiteral("With --demo or --large: every this many milliseconds a colleague posts, types, edits, "
                       "reacts or moves a message (default %1).")
            .arg(defaultTrickleMs),
        QStringLiteral("ms"), QString::number(defaultTrickleMs));
    QCommandLineOption noTrickleOption(QStringLiteral("no-trickle"),
                                       QStringLiteral("With --demo or --large: no live messages or typing notices."));
    QCommandLineOption tricklePausedOption(
        QStringLiteral("trickle-paused"),
        QStringLiteral("With --demo or --large: the live messages wait for the line \"trickle start\" on standard "
                       "input (\"trickle stop\" pauses them again)."));
    QCommandLineOption offerBundleOption(
        QStringLiteral("offer-bundle"),
        QStringLiteral("Offer this zip as the next version of the program on the update host (default: the host lists "
                       "only the running version)."),
        QStringLiteral("zip"));
    QCommandLineOption updateKeyOption(
        QStringLiteral("update-key-file"),
        QStringLiteral("Write the update host's public key (Base64) to this file. The host signs its version index "
                       "with a test key made at start: give the key to the program as HALVORY_UPDATE_KEY."),
        QStringLiteral("file"));
    parser.addOptions({portOption, emailOption, passwordOption, demoOption, largeOption, largeScaleOption,
                       trickleOption, noTrickleOption, tricklePausedOption, offerBundleOption, updateKeyOption});
    // Prints the help or an error for an unknown option and ends the process itself, so nothing
    // below runs in those cases.
    parser.process(app);

    // Shared by the three number conversions below; each result has to be checked before the next
    // conversion overwrites it.
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // Zero passes, since it asks for a free port. The upper bound protects the later cast to
    // quint16, where 65536 would turn into 0 and quietly pick some other port.
    if (!ok || port > 65535) {
        QTextStream(stderr) << "Invalid port: " << parser.value(portOption) << '\n';
        return 2;
    }
    const int trickleMs = parser.value(trickleOption).toInt(&ok);
    // Checked even when no live messages are wanted, so a bad value is reported with any
    // combination of options.
    if (!ok || trickleMs < 10) {
        QTextStream(stderr) << "Invalid trickle interval: " << parser.value(trickleOption) << '\n';
        return 2;
    }
    const double largeScale = parser.value(largeScaleOption).toDouble(&ok);
    // The range excludes 0 and includes 1: a factor of 0.5 passes, while 0 and 1.5 are refused,
    // also without --large.
    if (!ok || largeScale <= 0 || largeScale > 1) {
        QTextStream(stderr) << "Invalid scale of the large organization: " << parser.value(largeScaleOption) << '\n';
        return 2;
    }
    // Without this check the chain of branches below would take --demo and ignore --large without
    // a word.
    if (parser.isSet(demoOption) && parser.isSet(largeOption)) {
        QTextStream(stderr) << "--demo and --large are two different organizations: choose one\n";
        return 2;
    }
    // The option wins over the environment, and the environment over the built-in default. An
    // empty value counts as not given at each stage.
    QString password = parser.value(passwordOption);
    if (password.isEmpty())
        password = qEnvironmentVariable("HALVORY_DEVSERVER_PASSWORD");
    // Only the documented default is ever printed; a password of the user's
    // own choosing stays off the terminal.
    const bool defaultCredentials = password.isEmpty();
    // Filled in only after defaultCredentials is set, because from here on the password is no
    // longer empty and could not tell where it came from.
    if (defaultCredentials)
        password = QString::fromLatin1(defaultPassword);

    // Declared before the trickle, which holds a reference to it: locals are destroyed in reverse
    // order, so the trickle goes first.
    DevServer server;
    // The demo's or the large organization's live messages.
    std::unique_ptr<devserver::Trickle> trickle;
    const std::chrono::milliseconds interval(trickleMs);
    // Seeding comes before server.start(), so no request meets a half-filled organization. The
    // returned object only serves the trickle, which takes it over; with --no-trickle it is
    // dropped and the seeded data stays in the server.
    if (parser.isSet(demoOption)) {
        devserver::DemoOrganization demo = devserver::DemoOrganization::seed(server, parser.value(emailOption), password);
        if (!parser.isSet(noTrickleOption))
            trickle = std::make_unique<devserver::DemoTrickle>(server, std::move(demo), interval);
    } else if (parser.isSet(largeOption)) {
        devserver::LargeOrganization large = devserver::LargeOrganization::seed(
            server, parser.value(emailOption), password, devserver::LargeSizes::scaled(largeScale));
        if (!parser.isSet(noTrickleOption))
            trickle = std::make_unique<devserver::LargeTrickle>(server, std::move(large), interval);
    } else {
        // With neither option there is just the plain seed for the same account, and trickle stays
        // null, which the code below checks for.
        server.seedDemo(parser.value(emailOption), password);
    }
    // No identity provider here: the login page of the browser sign-in shows
    // the code for the demo user, and the console repeats it.
    auto& browserLogin = devserver::BrowserLoginStore::of(server);
    // Set before the port opens, so the first login page already works this way.
    browserLogin.mintOnLoginPage = true;
    QObject::connect(&browserLogin, &devserver::BrowserLoginStore::codeShownOnLoginPage, [](const QString& code) {
        QTextStream console(stdout);
        console << "Browser sign-in: paste this code into Halvory: " << code << '\n';
        console.flush();
    });
    // Written before the port opens, so a caller waiting for the port finds it.
    auto& updateHost = devserver::UpdateHost::of(server);
    if (parser.isSet(updateKeyOption)) {
        QFile keyFile(parser.value(updateKeyOption));
        // The write may only reach a buffer, so a full disk can show up as late as flush(); all
        // three steps have to succeed. A failure ends the program before the port opens.
        if (!keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || keyFile.write(updateHost.publicKey().toBase64() + '\n') < 0 || !keyFile.flush()) {
            QTextStream(stderr) << "Cannot write the update key to " << keyFile.fileName() << ": "
                                << keyFile.errorString() << '\n';
            return 1;
        }
    }
    // With port 0 the real port is settled only here, which is why server.url() is read after this
    // call and not before.
    if (!server.start(quint16(port))) {
        QTextStream(stderr) << "Cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    // The pause option matters only when there is a trickle; without one it has no effect and
    // standard input is not read for commands.
    if (trickle && parser.isSet(tricklePausedOption)) {
        auto* commands = new StdinCommands(&app);
        // The trickle is the connection's context, so the connection ends with it. Capturing the
        // local pointer by reference works because the event loop returns before main's locals are
        // destroyed. Lines are compared whole, and anything but the two commands is reported
        // without stopping the server.
        QObject::connect(commands, &StdinCommands::command, trickle.get(), [&trickle](const QByteArray& line) {
            if (line == "trickle start")
                trickle->start();
            else if (line == "trickle stop")
                trickle->stop();
            else
                QTextStream(stderr) << "Unknown command: " << line << '\n';
        });
    } else if (trickle) {
        trickle->start();
    }
    // The update host lists the program's own version (nothing to install),
    // or offers a bundle as the next one.
    const QString version = QStringLiteral(HALVORY_PROGRAM_VERSION);
    // Either branch gives the update host its index, and both need the server's final address. A
    // bundle that cannot be read ends the program here, although the port is already open by then.
    if (parser.isSet(offerBundleOption)) {
        QFile bundle(parser.value(offerBundleOption));
        if (!bundle.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "Cannot read the bundle " << bundle.fileName() << ": " << bundle.errorString() << '\n';
            return 1;
        }
        devserver::offerBundle(updateHost, version, server.url(), bundle.readAll());
        QTextStream(stdout) << "Update host offers version " << devserver::nextVersion(version) << '\n';
    } else {
        updateHost.publishIndex(devserver::demoVersionIndex(version, server.url()));
    }
    QTextStream out(stdout);
    out << "Halvory devserver listening on " << server.url() << '\n'
        << (parser.isSet(demoOption) || parser.isSet(largeOption) ? "Demo organization: \"" : "Organization: \"")
        << server.organization().realmName << "\"\n"
        << "Sign in at " << server.url() << " as " << parser.value(emailOption) << " with password "
        << (defaultCredentials ? password : QStringLiteral("(the one given by --password or HALVORY_DEVSERVER_PASSWORD)"))
        << '\n';
    if (trickle)
        out << "Live messages every " << trickleMs << " ms (--no-trickle turns them off"
            << (parser.isSet(tricklePausedOption) ? "; paused until \"trickle start\" on standard input" : "") << ")\n";
    // app.exec() does not return until the program quits, so without the flush these lines could
    // sit in the buffer while a caller waits for them.
    out.flush();
    return app.exec();
}
