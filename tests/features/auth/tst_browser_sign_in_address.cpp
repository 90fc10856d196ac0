/*
 * Checks, row by row, which login pages the browser sign-in may open. Each row sets the base URL,
 * builds an AuthCubit that is given nothing but a recording launcher, and starts the flow; a
 * refusal shows as an exception together with an empty record.
 */
#include "core/config/app_constants.h"
#include "features/auth/auth_cubit.h"
#include "support/recording_url_launcher.h"
#include "support/task_helpers.h"

#include <QUrlQuery>
#include <QtTest>

// The browser sign-in sends its one-time key only to the organization's own
// page over https (plain http only on a loopback host); a server that names
// a login page elsewhere, or on another scheme or port, gets nothing opened.
class TstBrowserSignInAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The base URL is process-wide, so it is cleared after each row and cannot leak into the next.
    void cleanup() { AppConstants::setBaseUrl(QString()); }

    void keyGoesOnlyToTheOrganization_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("realmUri");
        QTest::addColumn<QString>("loginUrl");
        QTest::addColumn<QString>("opened"); // the page without its query; "" when nothing opens

        const QString org = QStringLiteral("https://chat.example.org");
        QTest::newRow("relative path") << org << org << "/accounts/login/social/saml/idp" << org + "/accounts/login/social/saml/idp";
        QTest::newRow("absolute, own origin") << org << org << org + "/login/" << org + "/login/";
        // Port 443 is the default for https, so naming it leaves the origin the same.
        QTest::newRow("explicit default port") << org << org << "https://chat.example.org:443/login/"
                                               << "https://chat.example.org:443/login/";
        QTest::newRow("loopback over http") << "http://127.0.0.1:9991" << "http://127.0.0.1:9991" << "/login/"
                                            << "http://127.0.0.1:9991/login/";
        QTest::newRow("another host") << org << org << "https://evil.example.net/login/" << "";
        // Two leading slashes keep the scheme but replace the host, so a plain check for a leading
        // slash would let this one through.
        QTest::newRow("scheme-relative host") << org << org << "//evil.example.net/login/" << "";
        QTest::newRow("realm elsewhere") << org << "https://evil.example.net" << "/login/" << "";
        QTest::newRow("plain http") << org << org << "http://chat.example.org/login/" << "";
        QTest::newRow("another port") << org << org << "https://chat.example.org:8443/login/" << "";
        // The part before the @ is user info and the host is still chat.example.org, yet the page
        // is refused.
        QTest::newRow("user info") << org << org << "https://evil.example.net@chat.example.org/login/" << "";
        QTest::newRow("http off loopback") << "http://chat.example.org" << "http://chat.example.org" << "/login/" << "";
        QTest::newRow("script") << org << org << "javascript:alert(1)" << "";
    }

    void keyGoesOnlyToTheOrganization()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, realmUri);
        QFETCH(QString, loginUrl);
        QFETCH(QString, opened);
        AppConstants::setBaseUrl(baseUrl);
        auto launcher = std::make_shared<RecordingUrlLauncher>();
        AuthCubitDependencies deps;
        deps.urlLauncher = launcher;
        AuthCubit cubit(deps);

        bool failed = false;
        try {
            runTask(cubit.startOidcMobileFlowAsync(loginUrl, realmUri));
        } catch (const std::exception&) {
            failed = true;
        }
        // Throwing and opening nothing have to go together; a silent refusal would fail here.
        QCOMPARE(failed, opened.isEmpty());
        if (opened.isEmpty()) {
            QCOMPARE(launcher->launched, QList<QUrl>());
            return;
        }
        QCOMPARE(launcher->launched.size(), 1);
        const QUrl page = launcher->launched.constFirst();
        QCOMPARE(page.toString(QUrl::RemoveQuery), QUrl(opened).toString(QUrl::RemoveQuery));
        // The key in the address must be the one the cubit keeps, since the pasted code is later
        // matched against it.
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("desktop_flow_otp")),
                 cubit.property("otp").toString());
    }
};

QTEST_GUILESS_MAIN(TstBrowserSignInAddress)
#include "tst_browser_sign_in_address.moc"
