/*
 * Checks the client that the app shares across its code: it takes the current organization from
 * the preferences, adds that organization's credentials, refuses to send without them and starts a
 * logout when they have expired. The cases set the stored base URL and the raw credentials, make
 * one or more requests, and then read the logs of two dev servers, the logger's history and the
 * logout counters. The second server is another origin, where a wrongly routed request would show
 * up. Preferences, AppConstants and the store must be set before the request, except where a case
 * changes them on purpose while it waits.
 */
#include "core/config/app_constants.h"
#include "core/enums/presence_status.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/credential_guard_interceptor.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/dev_server_fixture.h"
#include "support/echo_route.h"
#include "support/http_test_helpers.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QCoroTimer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Waits without blocking: the coroutine is suspended while the event loop goes on serving
// requests. The timer lives in the coroutine's frame, so it lasts until the wait is over.
QCoro::Task<void> sleepFor(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

class TestSharedHttpClient : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<DevServerFixture> m_other;  // another origin
    std::shared_ptr<MemoryPreferencesStore> m_preferences;
    std::shared_ptr<MemorySecureStore> m_store;
    std::shared_ptr<SecureTokenStorage> m_storage;
    std::shared_ptr<AppLogger> m_logger;
    std::shared_ptr<LogoutHook> m_logoutHook;
    std::shared_ptr<HttpClient> m_client;
    // Two counters, because a logout takes time: while one is running, started is ahead of
    // finished.
    int m_logoutsStarted = 0;
    int m_logoutsFinished = 0;

    DevServer& server() { return *m_fixture->server; }
    QString url() const { return m_fixture->url(); }
    // Fills in the servers' addresses. Qt Test calls a "_data" slot before init() has run for its
    // rows, when there are no servers yet, so the tables hold "{url}" and "{other}" and the test
    // puts in the real ones.
    QString substitute(QString text) const
    {
        return text.replace(QStringLiteral("{url}"), m_fixture->url()).replace(QStringLiteral("{other}"), m_other->url());
    }
    // Writes below SecureTokenStorage, straight into its store, under the key the storage would
    // use for this organization. That allows values its save methods may never produce, such as a
    // token without a colon.
    void storeRaw(const QString& name, const QString& value)
    {
        m_store->values.insert(SecureTokenStorage::buildKey(name, url()), value);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DevServerFixture>();
        m_other = std::make_unique<DevServerFixture>();
        addEchoRoutes(server().router());
        addEchoRoutes(m_other->server->router());
        m_preferences = std::make_shared<MemoryPreferencesStore>();
        // The base URL is kept in two places, the preferences and AppConstants, and both have to
        // name the same organization to begin with.
        m_preferences->setString(QStringLiteral("baseUrl"), url());
        AppConstants::setBaseUrl(url());
        m_store = std::make_shared<MemorySecureStore>();
        m_storage = std::make_shared<SecureTokenStorage>(m_store);
        m_logger = std::make_shared<AppLogger>();
        m_logoutHook = std::make_shared<LogoutHook>();
        m_logoutsStarted = m_logoutsFinished = 0;
        // The captured pointer lives in the lambda and not in the coroutine's frame, so the hook
        // has to keep the handler for as long as a logout is running.
        m_logoutHook->setHandler([this]() -> QCoro::Task<void> {
            ++m_logoutsStarted;
            // The pause makes the order visible: a client that did not wait for the logout would
            // hand its error over while m_logoutsFinished is still behind.
            co_await sleepFor(200ms);
            ++m_logoutsFinished;
        });
        m_client = HttpClientFactory(m_logger, m_logoutHook).buildShared(m_preferences, m_storage);
    }
    void cleanup()
    {
        m_client.reset();
        m_fixture.reset();
        m_other.reset();
        // This value is static and would otherwise carry the address of a stopped server into the
        // next case.
        AppConstants::setBaseUrl(QString());
    }

    void whatLeavesTheClient_data()
    {
        QTest::addColumn<QString>("storedBaseUrl");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("csrfToken");
        QTest::addColumn<QString>("ownBase");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QByteArray>("presetCookie");
        QTest::addColumn<QString>("rejection");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<QByteArray>("cookie");
        QTest::addColumn<bool>("csrfHeaders");

        // A null string, which the test reads as "store nothing". An empty literal is not null, so
        // it is stored; the row on empty session and CSRF values depends on that difference.
        const QString none;
        const QByteArray language("django_language=ru");
        const QByteArray allCookies("django_language=ru; __Host-sessionid=S1; __Host-csrftoken=C1");
        // A row with a rejection text expects no request at all, and the columns after it are not
        // looked at.
        QTest::newRow("no base url: rejected, nothing sent")
            << none << none << none << none << none << false << QByteArray()
            << QStringLiteral("Base URL is not set. Navigate to PasteBaseUrl first.") << QByteArray() << false
            << QByteArray() << false;
        // The extra lets a request through with no organization chosen, as long as it brings its
        // own base. The path then has no "/api/v1" in front.
        QTest::newRow("no base url but the skip extra: own base")
            << none << none << none << none << QStringLiteral("{url}") << true << QByteArray() << none
            << QByteArray("/echo") << false << language << false;
        const QString key = QStringLiteral("demo@halvory.local:KEY");
        QTest::newRow("stored base url with blanks is trimmed")
            << QStringLiteral(" {url} ") << key << none << none << none << false << QByteArray() << none
            << QByteArray("/api/v1/echo") << true << language << false;
        QTest::newRow("trailing slash of the stored base url")
            << QStringLiteral("{url}/") << key << none << none << none << false << QByteArray() << none
            << QByteArray("/api/v1/echo") << true << language << false;
        const QString notSignedIn = QStringLiteral("Not signed in to {url}: the request was not sent");
        // Rejected in the same way as having no token, with the organization's URL in the message.
        QTest::newRow("token without a colon is no credential: rejected, nothing sent")
            << QStringLiteral("{url}") << QStringLiteral("nocolon") << none << none << none << false << QByteArray()
            << notSignedIn << QByteArray() << false << QByteArray() << false;
        QTest::newRow("token: basic authorization")
            << QStringLiteral("{url}") << QStringLiteral("demo@halvory.local:KEY") << none << none << none << false
            << QByteArray() << none << QByteArray("/api/v1/echo") << true << language << false;
        // With a session the base moves from "/api/v1" to "/json", while the API key is still sent
        // beside the cookies.
        QTest::newRow("session and csrf: web-session api")
            << QStringLiteral("{url}") << QStringLiteral("demo@halvory.local:KEY") << QStringLiteral("S1")
            << QStringLiteral("C1") << none << false << QByteArray() << none << QByteArray("/json/echo") << true
            << allCookies << true;
        // The preset header is tidied before the stored cookies are added: the blank entry and the
        // second "other=1" go, the language is not added twice, and session and CSRF token follow
        // at the end.
        QTest::newRow("cookie normalization")
            << QStringLiteral("{url}") << none << QStringLiteral("S1") << QStringLiteral("C1") << none << false
            << QByteArray("django_language=ru; ; other=1; other=1") << none << QByteArray("/json/echo") << false
            << QByteArray("django_language=ru; other=1; __Host-sessionid=S1; __Host-csrftoken=C1") << true;
        QTest::newRow("empty stored session and csrf count as absent: rejected, nothing sent")
            << QStringLiteral("{url}") << none << QStringLiteral("") << QStringLiteral("") << none << false
            << QByteArray() << notSignedIn << QByteArray() << false << QByteArray() << false;
        // A base given by the request itself is not switched to "/json", but it is on the same
        // origin, so the session cookies still go along.
        QTest::newRow("extension api keeps its base, gets the cookies")
            << QStringLiteral("{url}") << none << QStringLiteral("S1") << QStringLiteral("C1")
            << QStringLiteral("{url}/halvory/v1") << false << QByteArray() << none << QByteArray("/halvory/v1/echo")
            << false << allCookies << true;
        // Everything is stored for the first server and the request goes to the second, so only
        // the language cookie may arrive there.
        QTest::newRow("another origin gets no credentials")
            << QStringLiteral("{url}") << QStringLiteral("demo@halvory.local:KEY") << QStringLiteral("S1")
            << QStringLiteral("C1") << QStringLiteral("{other}") << true << QByteArray() << none
            << QByteArray("/echo") << false << language << false;
    }
    void whatLeavesTheClient()
    {
        QFETCH(QString, storedBaseUrl);
        QFETCH(QString, token);
        QFETCH(QString, sessionId);
        QFETCH(QString, csrfToken);
        QFETCH(QString, ownBase);
        QFETCH(bool, skip);
        QFETCH(QByteArray, presetCookie);
        QFETCH(QString, rejection);
        QFETCH(QByteArray, path);
        QFETCH(bool, authorized);
        QFETCH(QByteArray, cookie);
        QFETCH(bool, csrfHeaders);

        // init() has already stored a base URL, so the row without one has to remove it.
        if (storedBaseUrl.isNull())
            m_preferences->remove(QStringLiteral("baseUrl"));
        else
            m_preferences->setString(QStringLiteral("baseUrl"), substitute(storedBaseUrl));
        if (!token.isNull())
            storeRaw(QStringLiteral("auth_token"), token);
        if (!sessionId.isNull())
            storeRaw(QStringLiteral("session_id"), sessionId);
        if (!csrfToken.isNull())
            storeRaw(QStringLiteral("csrftoken"), csrfToken);

        HttpRequestOptions options;
        options.baseUrl = substitute(ownBase);
        if (skip)
            options.extra.insert(QStringLiteral("skipBaseUrlInterceptor"), true);
        if (!presetCookie.isEmpty())
            options.headers.append({"Cookie", presetCookie});
        const auto failure = httpFailure(m_client->get(QStringLiteral("/echo"), {}, options));
        // Both logs are joined, so a request that reached the wrong server is counted too, or
        // breaks the rule that nothing was sent.
        const QList<DevServer::LoggedRequest> arrived = server().requestLog() + m_other->server->requestLog();

        if (!rejection.isEmpty()) {
            QVERIFY(failure);
            QCOMPARE(failure->message(), substitute(rejection));
            QCOMPARE(failure->type(), HttpException::Type::Rejected);
            QVERIFY(arrived.isEmpty());
            QCOMPARE(m_logger->historySize(), 0);  // the logger's hooks were skipped too
            return;
        }
        // The optional is tested again in the message, so an empty one is never dereferenced.
        QVERIFY2(!failure, failure ? failure->what() : "");
        QCOMPARE(arrived.size(), 1);
        const DevServer::LoggedRequest& request = arrived.first();
        QCOMPARE(request.path(), path);
        // The stored token is already in the form "email:key" and is encoded as a whole.
        QCOMPARE(request.header("Authorization"),
                 authorized ? "Basic " + token.toUtf8().toBase64() : QByteArray());
        const QByteArray jsonAccept("application/json, text/javascript, */*; q=0.01");
        // Compares two booleans, so it works both ways: with an API key this Accept value has to
        // be there, and without one it must not be.
        QCOMPARE(request.header("Accept") == jsonAccept, authorized);
        QCOMPARE(request.header("Cookie"), cookie);
        QCOMPARE(request.header("X-CSRFToken"), csrfHeaders ? QByteArray("C1") : QByteArray());
        // The CSRF token and the Referer go together: both are sent or neither is.
        QCOMPARE(request.header("Referer"), csrfHeaders ? url().toUtf8() : QByteArray());
    }

    // Of an organization without credentials (not signed in yet, or signed
    // out while the request waited) only the sign-in's own requests leave;
    // anything else is refused before it is sent, whichever way it is made.
    void onlyTheSignInLeavesWithoutCredentials_data()
    {
        QTest::addColumn<QString>("credential");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<bool>("sent");
        const QString none;
        const QString api;
        const QString extension = QStringLiteral("{url}/halvory/v1");
        QTest::newRow("an API read: refused") << none << api << false << false;
        QTest::newRow("an extension API read: refused") << none << extension << false << false;
        // A CSRF token is no proof of a login, so it does not open the way by itself.
        QTest::newRow("a CSRF token alone: refused") << QStringLiteral("csrftoken") << api << false << false;
        QTest::newRow("the sign-in's own request: sent") << none << api << true << true;
        QTest::newRow("with its API key: sent") << QStringLiteral("auth_token") << api << false << true;
        // Either kind of credential is enough; an extension API needs no API key when there is a
        // session.
        QTest::newRow("with its session: sent") << QStringLiteral("session_id") << extension << false << true;
    }
    void onlyTheSignInLeavesWithoutCredentials()
    {
        QFETCH(QString, credential);
        QFETCH(QString, base);
        QFETCH(bool, signIn);
        QFETCH(bool, sent);
        // One value serves each kind of credential. It needs the colon, as a token without one
        // would count as missing.
        if (!credential.isEmpty())
            storeRaw(credential, QStringLiteral("demo@halvory.local:key"));
        HttpRequestOptions options;
        options.baseUrl = substitute(base);
        // Marks this one request, not the client, so other requests stay under the guard.
        if (signIn)
            CredentialGuardInterceptor::markSignIn(options);
        const auto failure = httpFailure(m_client->get(QStringLiteral("/echo"), {}, options));
        if (sent) {
            QVERIFY2(!failure, failure ? failure->what() : "");
            QCOMPARE(server().requestLog().size(), 1);
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::Rejected);
        QVERIFY(server().requestLog().isEmpty());
        // A refusal is not an expired login: there is nobody to sign out.
        QCOMPARE(m_logoutsStarted, 0);
    }

    void queryValuesLeaveByNameAndRoundTrip()
    {
        // Needed for the request to be sent at all, as the guard refuses one without credentials.
        storeRaw(QStringLiteral("auth_token"), QStringLiteral("demo@halvory.local:key"));
        runTask(m_client->get(QStringLiteral("/echo"), {{QStringLiteral("status"), PresenceStatus::active},
                                                        {QStringLiteral("topic"), QStringLiteral("C++")},
                                                        {QStringLiteral("q"), QStringLiteral("a&b=c 100%")},
                                                        {QStringLiteral("name"), QStringLiteral("Привет")}}));
        const QByteArray target = server().requestLog().last().rawTarget;
        // The enum value has to leave as its name and not as a number. The "&" shows that the
        // value ends there.
        QVERIFY(target.contains("status=active&"));
        const auto query = devserver::parseUrlEncoded(target.mid(target.indexOf('?') + 1));
        // Compared as a list, so the order of the parameters is checked along with their decoded
        // values.
        QCOMPARE(query, (QList<QPair<QString, QString>>{{"status", "active"},
                                                        {"topic", "C++"},
                                                        {"q", "a&b=c 100%"},
                                                        {"name", QStringLiteral("Привет")}}));
    }

    void sessionExpiry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("credential");
        QTest::addColumn<int>("logouts");
        const QString token = QStringLiteral("auth_token");
        // 401, 403 and 419 count as an expired login on an ordinary path. The paths used around
        // signing in are exempt, since an error there says nothing about a stored login, and a 500
        // is not about credentials at all.
        QTest::newRow("401 on history") << QStringLiteral("/messages") << 401 << token << 1;
        QTest::newRow("403 on history") << QStringLiteral("/messages") << 403 << token << 1;
        QTest::newRow("419 on history") << QStringLiteral("/messages") << 419 << token << 1;
        QTest::newRow("401 to the session cookie") << QStringLiteral("/messages") << 401 << QStringLiteral("session_id") << 1;
        // The sign-in's own request, sent before there are credentials.
        QTest::newRow("401 without credentials") << QStringLiteral("/messages") << 401 << QString() << 0;
        QTest::newRow("401 on sign-in") << QStringLiteral("/fetch_api_key") << 401 << token << 0;
        QTest::newRow("401 on server settings") << QStringLiteral("/server_settings") << 401 << token << 0;
        QTest::newRow("401 on the login page") << QStringLiteral("/accounts/login/") << 401 << token << 0;
        QTest::newRow("500 on history") << QStringLiteral("/messages") << 500 << token << 0;
    }
    void sessionExpiry()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, credential);
        QFETCH(int, logouts);
        if (!credential.isEmpty())
            storeRaw(credential, QStringLiteral("demo@halvory.local:key"));
        // The two helpers order different failures: forceAuthError() is used for the statuses
        // about credentials, failNext() for the plain server error.
        if (status == 500)
            server().failNext(path, 1, 500);
        else
            server().forceAuthError(path, 1, status);
        HttpRequestOptions options;
        // Without the mark the guard would refuse this request before it is sent, and the 401
        // would never come.
        if (credential.isEmpty())
            CredentialGuardInterceptor::markSignIn(options);
        const auto failure = httpFailure(m_client->get(path, {}, options));
        QVERIFY(failure);
        QCOMPARE(failure->status(), status);
        QCOMPARE(m_logoutsStarted, logouts);
        // The caller hears of the error only after the logout finished.
        QCOMPARE(m_logoutsFinished, logouts);
    }

    // A switch while a request waits for its credentials: the request goes
    // on as it was made, to its own organization with that organization's
    // credentials, and the other organization hears nothing of it.
    void aRequestKeepsItsOrganizationAcrossASwitch_data()
    {
        QTest::addColumn<QString>("credential");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("api key") << QStringLiteral("auth_token") << QByteArray("/api/v1/echo")
                                 << QByteArray("Authorization")
                                 << QByteArray("Basic " + QByteArray("first@x:KEY1").toBase64());
        // With no CSRF token stored, the Cookie header ends after the session.
        QTest::newRow("web session") << QStringLiteral("session_id") << QByteArray("/json/echo")
                                     << QByteArray("Cookie")
                                     << QByteArray("django_language=ru; __Host-sessionid=first@x:KEY1");
    }
    void aRequestKeepsItsOrganizationAcrossASwitch()
    {
        QFETCH(QString, credential);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, expected);
        // Both organizations hold the same kind of credential with different values, so a mix-up
        // would show as KEY2 in the header or as a request at the other server.
        m_store->values.insert(SecureTokenStorage::buildKey(credential, url()), QStringLiteral("first@x:KEY1"));
        m_store->values.insert(SecureTokenStorage::buildKey(credential, m_other->url()),
                               QStringLiteral("second@x:KEY2"));

        // The task runs at once up to its first wait, and by then it has to have settled on its
        // organization. The switch below must therefore come after this line and before the task
        // is awaited.
        QCoro::Task<HttpResponse> request = m_client->get(QStringLiteral("/echo"));
        // The other organization becomes current before the stored
        // credentials are read (the store answers on a later turn).
        m_preferences->setString(QStringLiteral("baseUrl"), m_other->url());
        AppConstants::setBaseUrl(m_other->url());
        const auto failure = httpFailure(std::move(request));
        QVERIFY2(!failure, failure ? failure->what() : "");

        QVERIFY(m_other->server->requestLog().isEmpty());
        // The second server heard nothing, and the first got the request exactly once: it was
        // neither dropped nor sent again.
        QCOMPARE(server().requestLog().size(), 1);
        const DevServer::LoggedRequest& arrived = server().requestLog().first();
        QCOMPARE(arrived.path(), path);
        QCOMPARE(arrived.header(header), expected);
    }

    void timeoutSignsNobodyOut()
    {
        // A short wait of its own: a busy machine can keep any reply of the
        // other cases past it, and a timeout signs nobody out.
        const auto client = HttpClientFactory(m_logger, m_logoutHook, 300ms).buildShared(m_preferences, m_storage);
        storeRaw(QStringLiteral("auth_token"), QStringLiteral("demo@halvory.local:key"));
        // The reply is held back for 1 s, past this client's 300 ms, so the timeout is certain to
        // come first.
        server().delayNext(QStringLiteral("/messages"), 1, 1s);
        const auto failure = httpFailure(client->get(QStringLiteral("/messages")));
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::ReceiveTimeout);
        QCOMPARE(m_logoutsStarted, 0);
    }

    void concurrentExpiriesLogOutOnce()
    {
        storeRaw(QStringLiteral("auth_token"), QStringLiteral("demo@halvory.local:key"));
        server().forceAuthError(QStringLiteral("/messages"), 3, 401);
        // The requests are all started before the first is awaited, so their 401 replies arrive
        // close together, while the logout begun by the first of them is still in its 200 ms
        // pause.
        std::vector<QCoro::Task<HttpResponse>> requests;
        for (int i = 0; i < 3; ++i)
            requests.push_back(m_client->get(QStringLiteral("/messages")));
        int failures = 0;
        for (auto& request : requests) {
            if (httpFailure(std::move(request)))
                ++failures;
        }
        // Sharing one logout must not swallow errors: each of the three callers still gets its
        // own.
        QCOMPARE(failures, 3);
        QCOMPARE(m_logoutsStarted, 1);
        // The hook has to be released again, or the later expiry below would be taken for part of
        // this logout.
        QVERIFY(!m_logoutHook->inProgress());
        // A later expiry may sign out again.
        server().forceAuthError(QStringLiteral("/messages"), 1, 401);
        QVERIFY(httpFailure(m_client->get(QStringLiteral("/messages"))));
        QCOMPARE(m_logoutsStarted, 2);
    }

    void signInLeavesNoSecretInTheLog()
    {
        using namespace devserver;
        const QString password = QString::fromLatin1(DevServerFixture::demoPassword);
        const QString apiKey = m_fixture->demoUser->apiKey;
        server().router().add("GET", QStringLiteral("/cookie-reply"), Access::Public, [](const ExchangePtr& exchange) {
            // The same route answers with success or with a 400, and sets cookies both times, so
            // the log's response and error records can both be tested with them.
            Response response = exchange->request().param(QStringLiteral("fail")) ? Response::error(400, "no")
                                                                                 : Response::success();
            response.headers.append(qMakePair(QByteArray("Set-Cookie"),
                                              QByteArray("__Host-sessionid=SESSIONSECRET; Path=/; Secure\n"
                                                         "__Host-csrftoken=CSRFSECRET; Path=/; Secure")));
            exchange->respond(response);
        });

        // A failed and a good sign-in, then requests with every credential stored.
        QVERIFY(httpFailure(m_client->post(
            QStringLiteral("/fetch_api_key"),
            HttpBody::form({{QStringLiteral("username"), QStringLiteral("demo@halvory.local")},
                            {QStringLiteral("password"), QStringLiteral("wrong-secret")}}),
            CredentialGuardInterceptor::signInRequest())));
        // Nothing is stored yet, so this request too needs the sign-in options to get past the
        // guard.
        const QJsonObject reply = runTask(m_client->post(
            QStringLiteral("/fetch_api_key"),
            HttpBody::form({{QStringLiteral("username"), QStringLiteral("demo@halvory.local")},
                            {QStringLiteral("password"), password}}),
            CredentialGuardInterceptor::signInRequest())).jsonObject();
        QCOMPARE(reply.value(QStringLiteral("api_key")).toString(), apiKey);
        // From here on requests carry the API key, the session and the CSRF token, which puts
        // those values into the headers that the logger sees.
        runTask(m_storage->saveToken(url(), QStringLiteral("demo@halvory.local"), apiKey));
        runTask(m_storage->saveSessionIdCookie(url(), QStringLiteral("STOREDSESSION")));
        runTask(m_storage->saveCsrfTokenCookie(url(), QStringLiteral("STOREDCSRF")));
        const auto cookieFailure = httpFailure(m_client->get(QStringLiteral("/cookie-reply")));
        QVERIFY2(!cookieFailure, cookieFailure ? cookieFailure->what() : "");
        // The failing variant sends the cookies along with an error, which is logged by another
        // hook than a good reply.
        QVERIFY(httpFailure(m_client->get(QStringLiteral("/cookie-reply"), {{QStringLiteral("fail"), true}})));
        // Here the key is inside a JSON body, where hiding headers alone would not cover it.
        runTask(m_client->post(QStringLiteral("/echo"),
                               HttpBody::json(QJsonObject{{QStringLiteral("api_key"), apiKey}})));

        // The last entry is the encoded form found in the Authorization header. A search for the
        // plain key would not notice it there.
        const QStringList secrets{password, QStringLiteral("wrong-secret"), apiKey, QStringLiteral("SESSIONSECRET"),
                                  QStringLiteral("CSRFSECRET"), QStringLiteral("STOREDSESSION"),
                                  QStringLiteral("STOREDCSRF"),
                                  QString::fromLatin1(("demo@halvory.local:" + apiKey).toUtf8().toBase64())};
        const QList<LogRecord> history = m_logger->history();
        // Five requests were made, each with one record for the request and one for its outcome.
        // The check also keeps the loop below from passing on an empty history.
        QVERIFY(history.size() >= 10);
        for (const LogRecord& record : history) {
            // The record's texts and its headers are put together, so that a single search covers
            // both the names and the values.
            QString text = record.message + record.body + record.errorMessage;
            for (const auto& [name, value] : record.headers)
                text += QString::fromUtf8(name + ": " + value + "\n");
            for (const QString& secret : secrets)
                QVERIFY2(!text.contains(secret), qPrintable(secret + QStringLiteral(" in ") + text));
        }
        // The records still say what happened.
        QVERIFY(std::any_of(history.begin(), history.end(), [](const LogRecord& record) {
            // This is the sign-in with the wrong password; the other failing request was answered
            // with 400. Hiding secrets must not remove the kind or the status of a failure.
            return record.kind == LogRecord::Kind::HttpError && record.status == 401;
        }));
    }
};

// The cases need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSharedHttpClient)
#include "tst_shared_http_client.moc"
