/*
 * Starts the devserver binary as a child process, signs the program in to it over HTTP, and checks
 * that the child is gone once both have been shut down. A free port is picked first, and the
 * child's own banner tells when it is ready and at which address. The program then runs inside an
 * inner block, so it ends before the server is asked to stop. The last check reads /proc, which
 * ties the test to Linux.
 */
#include "app/e2e_harness.h"
#include "core/config/theme/bundled_fonts.h"
#include "i18n/locale_settings.h"

#include <QDirIterator>
#include <QProcess>
#include <QQuickStyle>
#include <QTcpServer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;
// The demo server's documented default account, as scripts/run starts it.
constexpr auto defaultEmail = "demo@halvory.local";
constexpr auto defaultPassword = "halvory-demo";

// Listening on port 0 makes the system choose an unused port. The probe closes on return, which
// releases the number for the devserver to bind; 0 means that listening failed.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Children of this process whose command is the devserver's ("comm" is cut to 15 characters).
QStringList devserverChildren()
{
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        QFile stat(dir + QStringLiteral("/stat"));
        // A process may exit between the directory listing and this open, and some entries of
        // /proc have no such file, so a failed open is skipped instead of reported.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype open = line.indexOf(QLatin1Char('('));
        // The command may itself contain spaces or parentheses, so it runs from the first "(" to
        // the last ")". For "42 (halvory-devserv) S 17 ..." comm is "halvory-devserv" and rest
        // starts with "S", "17".
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        const QString comm = line.mid(open + 1, close - open - 1);
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        // rest: state, ppid, ...; a zombie counts too, as nobody reaped it.
        if (rest.size() > 1 && rest.at(1) == self && comm.startsWith(QLatin1String("halvory-devserv")))
            found.append(dir);
    }
    return found;
}

} // namespace

// The devserver binary started as scripts/run starts it, and the program's
// start-up pointed at it with --organization.
class TstE2eDemoProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        loadBundledFonts();
        LocaleSettings::instance().resetToDefaults();
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void signsInToTheDemoServerProcessAndLeavesNoChild()
    {
        const quint16 port = freePort();
        QVERIFY(port != 0);
        QProcess server;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child inherits this process's environment, so a value set in the caller's shell
        // would otherwise reach it.
        environment.remove(QStringLiteral("HALVORY_DEVSERVER_PASSWORD"));
        server.setProcessEnvironment(environment);
        // Errors go straight to the test's own output, while standard output stays readable here
        // for the banner.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral(HALVORY_DEVSERVER_BINARY),
                     {QStringLiteral("--port"), QString::number(port), QStringLiteral("--demo"),
                      QStringLiteral("--no-trickle")});
        QVERIFY2(server.waitForStarted(10000), qPrintable(server.errorString()));
        QByteArray banner;
        // The macro evaluates this on each try, and output may arrive in pieces, so every read is
        // appended before the search.
        QTRY_VERIFY_WITH_TIMEOUT((banner += server.readAllStandardOutput()).contains("Sign in at"), slow);
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
        QVERIFY2(banner.contains(url.toUtf8()), banner.constData());

        {
            // The harness is destroyed before the profile it was given, and both before the server
            // stops.
            Profile profile;
            Harness h(profile);
            h.start(url);
            QTRY_COMPARE_WITH_TIMEOUT(h.location(), QStringLiteral("/auth"), slow);
            QTRY_COMPARE_WITH_TIMEOUT(h.text("currentServerUrl"), url, slow);
            h.signIn(QString::fromLatin1(defaultEmail), QString::fromLatin1(defaultPassword));
            QTRY_COMPARE_WITH_TIMEOUT(h.location(), QStringLiteral("/messenger"), slow);
            QTRY_VERIFY_WITH_TIMEOUT(h.findShown("scaffoldDesktopAppBar"), slow);
            QTRY_VERIFY_WITH_TIMEOUT(h.organizationId(QStringLiteral("Halvory Demo")) > 0, slow);
            const qint64 id = h.organizationId(QStringLiteral("Halvory Demo"));
            QTRY_VERIFY_WITH_TIMEOUT(h.findShown(QStringLiteral("organizationItem_") + QString::number(id)), slow);
            h.shoot("e2e_demo_process_shell");
        }
        // The program has ended; its event queue is deleted on the event loop.
        QTest::qWait(300);

        server.terminate();
        if (!server.waitForFinished(10000)) {
            // The second wait lets QProcess collect the killed child, which would otherwise still
            // be listed as a zombie.
            server.kill();
            server.waitForFinished(5000);
        }
        QCOMPARE(server.state(), QProcess::NotRunning);
        QCOMPARE(devserverChildren(), QStringList());
    }
};

QTEST_MAIN(TstE2eDemoProcess)
#include "tst_e2e_demo_process.moc"
