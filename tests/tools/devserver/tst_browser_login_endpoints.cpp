/*
 * Drives a development server over real HTTP requests to check single sign-on through the browser.
 * The login page records the key sent by a client, the store mints a one-time login token
 * encrypted under that key, and requesting the token's address trades it for session cookies.
 * Requests go through one client, while the tests reach into the store directly to mint codes and
 * read the last token. Server, store state and client are rebuilt around each test run, so a test
 * can deactivate the user or switch on minting without affecting the next.
 */
#include "core/http_adapters/http_client.h"
#include "crypto/aes_gcm.h"
#include "devserver/endpoints/browser_login_store.h"
#include "devserver/endpoints/endpoints.h"
#include "support/dev_server_fixture.h"
#include "support/http_test_helpers.h"
#include "support/task_helpers.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace devserver;
using namespace std::chrono_literals;

namespace {

const QString loginPage = QString::fromLatin1(browserLoginPath);

QString freshOtp()
{
    // The key travels as hex text, two digits per byte, which is the form the login page takes in
    // desktop_flow_otp.
    return QString::fromLatin1(AesGcm::generateKey().toHex());
}

// The login token a code carries under the key; nothing when it does not open.
std::optional<QString> openCode(const QString& code, const QString& otp)
{
    // fromHex skips characters that are not hex digits, so success here does not prove the code
    // was well formed; the minting test checks its alphabet separately.
    const auto plain = AesGcm::open(QByteArray::fromHex(otp.toLatin1()), QByteArray::fromHex(code.toLatin1()));
    return plain ? std::optional<QString>(QString::fromUtf8(*plain)) : std::nullopt;
}

QList<QByteArray> setCookies(const HttpResponse& response)
{
    // Repeated Set-Cookie headers are expected joined by newlines. With no such header the list
    // still holds one empty entry, so tests for absence look at the header itself.
    return response.header("Set-Cookie").split('\n');
}

QString cookieValue(const QList<QByteArray>& cookies, const QByteArray& name)
{
    for (const QByteArray& cookie : cookies) {
        // Including the equals sign stops a name from matching a longer one that starts the same.
        // For name "sid" and cookie "sid=abc; Secure", the semicolon is at 7, so the slice starts
        // at 4 and takes 7 - 3 - 1 = 3 characters: "abc".
        if (cookie.startsWith(name + '='))
            return QString::fromLatin1(cookie.mid(name.size() + 1, cookie.indexOf(';') - name.size() - 1));
    }
    // A missing cookie yields an empty string, so callers must check for emptiness before using
    // the value.
    return {};
}

} // namespace

class TestBrowserLoginEndpoints : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<HttpClient> m_client;
    DevServer& server() { return *m_fixture->server; }
    BrowserLoginStore& store() { return BrowserLoginStore::of(server()); }

    // Sends a GET, adding a Cookie header only when one is given; without it the request is
    // anonymous.
    QCoro::Task<HttpResponse> get(const QString& path, const QByteArray& cookie = {})
    {
        HttpRequestOptions options;
        // Accepts 1 to 399, so the 302 that answers a login token arrives as an ordinary response.
        // A 403 or 404 counts as a failure, which tests collect through httpFailure.
        options.validateStatus = [](int status) { return status > 0 && status < 400; };
        if (!cookie.isEmpty())
            options.headers.append({"Cookie", cookie});
        return m_client->get(path, {}, options);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row. The fixture comes
    // first because the client needs its address.
    void init()
    {
        m_fixture = std::make_unique<DevServerFixture>();
        m_client = std::make_unique<HttpClient>(HttpClientOptions{m_fixture->url(), 5s, false});
    }
    void cleanup()
    {
        // The client goes before the server it talks to.
        m_client.reset();
        m_fixture.reset();
    }

    void serverSettingsOfferTheBrowserMethod()
    {
        const QJsonObject reply = runTask(get(QStringLiteral("/api/v1/server_settings"))).jsonObject();
        const QJsonArray methods = reply.value(QStringLiteral("external_authentication_methods")).toArray();
        QCOMPARE(methods.size(), 1);
        const QJsonObject method = methods.first().toObject();
        QCOMPARE(method.value(QStringLiteral("name")).toString(), QStringLiteral("halvory"));
        QCOMPARE(method.value(QStringLiteral("display_name")).toString(), QStringLiteral("Halvory SSO"));
        QCOMPARE(method.value(QStringLiteral("login_url")).toString(), loginPage);
        QVERIFY(method.value(QStringLiteral("signup_url")).isString());
        // The relative login page is served at the organization's own address.
        const QUrl page = QUrl(reply.value(QStringLiteral("realm_uri")).toString()).resolved(QUrl(loginPage));
        QCOMPARE(page.toString(), m_fixture->url() + loginPage);
        QCOMPARE(runTask(get(loginPage)).statusCode, 200);
    }

    void loginPageKeepsTheLastAttempt()
    {
        QVERIFY(!store().lastAttempt());
        // This attempt must be overwritten by the next one, so the checks below would fail if the
        // store kept the first.
        runTask(get(loginPage + QStringLiteral("?next=/first&desktop_flow_otp=aa")));
        const QString otp = freshOtp();
        // The path is sent percent-encoded and must be stored decoded, as a plain slash.
        const HttpResponse page = runTask(get(loginPage + QStringLiteral("?next=%2F&desktop_flow_otp=") + otp));
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
        QCOMPARE(store().lastAttempt()->next, QStringLiteral("/"));
        QCOMPARE(store().lastAttempt()->desktopFlowOtp, otp);
        // Without the demo's own minting the page hands out no code.
        QVERIFY(!page.text().contains(QStringLiteral("login-code")));
    }

    // The bad keys are derived from one good key, so each row differs from a working case in a
    // single respect.
    void mintedCodesOpenUnderTheKeyOnly_data()
    {
        QTest::addColumn<QString>("otp");
        QTest::addColumn<bool>("minted");
        const QString good = freshOtp();
        QTest::newRow("lowercase key") << good << true;
        QTest::newRow("uppercase key") << good.toUpper() << true;
        QTest::newRow("empty") << QString() << false;
        // 32 hex digits decode cleanly to 16 bytes, so only the length can cause this refusal.
        QTest::newRow("16 bytes") << good.left(32) << false;
        QTest::newRow("odd length") << good.left(63) << false;
        // Replacing one digit keeps the length intact, leaving the invalid character as the sole
        // reason to refuse.
        QTest::newRow("not hexadecimal") << QString(good).replace(0, 1, QLatin1Char('g')) << false;
    }
    void mintedCodesOpenUnderTheKeyOnly()
    {
        QFETCH(QString, otp);
        QFETCH(bool, minted);
        const std::optional<QString> code = store().mintLoginCode(otp);
        QCOMPARE(code.has_value(), minted);
        if (!minted)
            return;
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(*code).hasMatch());
        // Opening the code must give back exactly the token the store remembers. For the uppercase
        // row this also shows that letter case does not change the key.
        QCOMPARE(openCode(*code, otp), std::optional<QString>(store().lastToken()));
        QVERIFY(!openCode(*code, freshOtp()));
        // A fresh token each time.
        const QString first = store().lastToken();
        store().mintLoginCode(otp);
        QVERIFY(store().lastToken() != first);
        // The key is still good here, so the refusal can only come from the second argument.
        QVERIFY(!store().mintLoginCode(otp, 424242));
    }

    void tokenOpensOneSession()
    {
        // Takes the token straight from the store, so this test covers redeeming it without
        // decrypting a code.
        QVERIFY(store().mintLoginCode(freshOtp()));
        const QString token = store().lastToken();
        const HttpResponse reply = runTask(get(QStringLiteral("/accounts/login/subdomain/") + token));
        QCOMPARE(reply.statusCode, 302);
        QCOMPARE(reply.header("Location"), QByteArray("/"));
        const QList<QByteArray> cookies = setCookies(reply);
        QCOMPARE(cookies.size(), 2);
        for (const QByteArray& cookie : cookies) {
            QVERIFY(cookie.contains("; Secure"));
            QVERIFY(cookie.contains("; Path=/"));
            // The comparison works both ways: the session cookie must be hidden from page scripts,
            // and the form token cookie must not be.
            QCOMPARE(cookie.contains("HttpOnly"), cookie.startsWith("__Host-sessionid="));
        }
        const QString session = cookieValue(cookies, "__Host-sessionid");
        const QString csrf = cookieValue(cookies, "__Host-csrftoken");
        QVERIFY(!session.isEmpty());
        QVERIFY(!csrf.isEmpty());

        // Sends both cookies back in one header, as a browser would, to prove that the session
        // works on later requests.
        const QByteArray cookie = "__Host-sessionid=" + session.toLatin1() + "; __Host-csrftoken=" + csrf.toLatin1();
        const QJsonObject me = runTask(get(QStringLiteral("/json/users/me"), cookie)).jsonObject();
        QCOMPARE(me.value(QStringLiteral("user_id")).toInteger(), m_fixture->demoUser->id);
        // The home page carries the session's form token.
        const QString home = runTask(get(QStringLiteral("/"), cookie)).text();
        QVERIFY(home.contains(QStringLiteral("<input type=\"hidden\" name=\"csrfmiddlewaretoken\" value=\"%1\">").arg(csrf)));

        // Used up.
        const auto reused = httpFailure(get(QStringLiteral("/accounts/login/subdomain/") + token));
        // QVERIFY leaves the test on failure, which protects the dereferences that follow.
        QVERIFY(reused);
        QCOMPARE(reused->status(), 403);
        QVERIFY(reused->header("Set-Cookie").isEmpty());
    }

    void refusedTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("deactivated");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown") << "nosuchtoken" << false << 403;
        // The token column is only a placeholder in this row; the test mints a real one.
        QTest::newRow("user deactivated since") << QString() << true << 403;
        QTest::newRow("no token") << "" << false << 404;
    }
    void refusedTokens()
    {
        QFETCH(QString, token);
        QFETCH(bool, deactivated);
        QFETCH(int, status);
        // The token is minted while the user is still active, so the refusal must come from a
        // check made when the token is redeemed, not when it is issued.
        if (deactivated) {
            store().mintLoginCode(freshOtp());
            token = store().lastToken();
            m_fixture->demoUser->isActive = false;
        }
        const auto failure = httpFailure(get(QStringLiteral("/accounts/login/subdomain/") + token));
        QVERIFY(failure);
        QCOMPARE(failure->status(), status);
        QVERIFY(failure->header("Set-Cookie").isEmpty());
    }

    void homePageWithoutSessionHasAFormToken()
    {
        const QString home = runTask(get(QStringLiteral("/"))).text();
        // Allows any whitespace between the attributes and needs at least one character in the
        // value, so an empty token fails.
        const auto match = QRegularExpression(QStringLiteral("name=\"csrfmiddlewaretoken\"\\s+value=\"([^\"]+)\"")).match(home);
        QVERIFY(match.hasMatch());
    }

    // The demo program: the login page itself shows a code for the key.
    void demoLoginPageShowsTheCode()
    {
        store().mintOnLoginPage = true;
        // The spy must be connected before the request, or the signal sent while the page is
        // served would be missed.
        QSignalSpy shown(&store(), &BrowserLoginStore::codeShownOnLoginPage);
        const QString otp = freshOtp();
        const QString page = runTask(get(loginPage + QStringLiteral("?next=/&desktop_flow_otp=") + otp)).text();
        QCOMPARE(shown.size(), 1);
        const QString code = shown.first().first().toString();
        QVERIFY(page.contains(QStringLiteral("Paste this code into Halvory:")));
        QVERIFY(page.contains(code));
        // The code announced by the signal, already found in the page, must also open under the
        // key sent in the request.
        QCOMPARE(openCode(code, otp), std::optional<QString>(store().lastToken()));

        // The key decodes to a script tag. The server must answer 400 without echoing the tag
        // unescaped, and the unchanged signal count shows that no further code was announced.
        const auto bad = httpFailure(get(loginPage + QStringLiteral("?next=/&desktop_flow_otp=%3Cscript%3E")));
        QVERIFY(bad);
        QCOMPARE(bad->status(), 400);
        QVERIFY(!bad->body().contains("<script>"));
        QCOMPARE(shown.size(), 1);
    }
};

// Runs the tests under a core application, with an event loop but no display. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBrowserLoginEndpoints)
#include "tst_browser_login_endpoints.moc"
