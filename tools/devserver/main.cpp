#include "devserver/dev_server.h"
#include "devserver/endpoints/browser_login_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr auto defaultEmail = "demo@halvory.local";
// The demo account's password when neither --password nor the environment
// gives one. Demo data only; never used by the client.
constexpr auto defaultPassword = "halvory-demo";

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
    QCommandLineOption passwordOption(
        QStringLiteral("password"),
        QStringLiteral("Password of the demo user. Default: the environment variable HALVORY_DEVSERVER_PASSWORD, "
                       "else \"%1\".")
            .arg(QLatin1String(defaultPassword)),
        QStringLiteral("password"));
    parser.addOptions({portOption, emailOption, passwordOption});
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        QTextStream(stderr) << "Invalid port: " << parser.value(portOption) << '\n';
        return 2;
    }
    QString password = parser.value(passwordOption);
    if (password.isEmpty())
        password = qEnvironmentVariable("HALVORY_DEVSERVER_PASSWORD", QString::fromLatin1(defaultPassword));

    DevServer server;
    server.seedDemo(parser.value(emailOption), password);
    // No identity provider here: the login page of the browser sign-in shows
    // the code for the demo user, and the console repeats it.
    auto& browserLogin = devserver::BrowserLoginStore::of(server);
    browserLogin.mintOnLoginPage = true;
    QObject::connect(&browserLogin, &devserver::BrowserLoginStore::codeShownOnLoginPage, [](const QString& code) {
        QTextStream console(stdout);
        console << "Browser sign-in: paste this code into Halvory: " << code << '\n';
        console.flush();
    });
    if (!server.start(quint16(port))) {
        QTextStream(stderr) << "Cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << "Halvory devserver listening on " << server.url() << '\n'
        << "Demo user: " << parser.value(emailOption) << '\n';
    out.flush();
    return app.exec();
}
