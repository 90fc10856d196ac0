/*
 * Drives the development server over real HTTP and checks the ground rules its endpoints share:
 * authentication, error replies, the request log, injected faults, late answers and large bodies.
 * init() starts a new fixture and client for each test and adds two small routes on /users/me that
 * need a signed-in user. Routes are added without a prefix and requested under /api/v1 with an API
 * key or under /json with a session cookie. Tests that expect an error go through httpFailure(),
 * which holds the exception or nothing if the request succeeded; those that need the reply use
 * runTask().
 */
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "support/dev_server_fixture.h"
#include "support/http_test_helpers.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QTimer>

using namespace devserver;
using namespace std::chrono_literals;

class TestDevServer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<HttpClient> m_client;
    DevServer& server() { return *m_fixture->server; }

    // The key is a parameter, so a test can pair the right e-mail with a wrong key.
    HttpRequestOptions basicAuth(const QString& key)
    {
        HttpRequestOptions options;
        options.headers.append({"Authorization", "Basic " + (QString::fromLatin1(DevServerFixture::demoEmail) + ':' + key).toUtf8().toBase64()});
        return options;
    }
    // Wraps the body of the exception in an HttpResponse only to reuse its JSON parsing; the
    // status of 0 is a filler. Without a failure the result is an empty object.
    QJsonObject errorBody(const std::optional<HttpException>& failure)
    {
        return failure ? HttpResponse{0, {}, failure->body(), {}, {}}.jsonObject() : QJsonObject();
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DevServerFixture>();
        m_client = std::make_unique<HttpClient>(HttpClientOptions{m_fixture->url(), 5s, true});
        // Access::User admits only requests with a known user, which is why the handler can
        // dereference userId. Returning the id lets a test see whom the server recognized.
        server().router().add("GET", QStringLiteral("/users/me"), Access::User, [](const ExchangePtr& exchange) {
            exchange->respond(Response::success({{QStringLiteral("user_id"), *exchange->userId}}));
        });
        server().router().add("POST", QStringLiteral("/users/me"), Access::User, [](const ExchangePtr& exchange) {
            exchange->respond(Response::success());
        });
    }
    void cleanup()
    {
        // The client goes first, while the server it is connected to still exists.
        m_client.reset();
        m_fixture.reset();
    }

    void listensOnLoopbackOnly()
    {
        // Only the start is compared, because the port follows it.
        QVERIFY(m_fixture->url().startsWith(QStringLiteral("http://127.0.0.1:")));
    }

    void fetchApiKey_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("right password") << "demo@halvory.local" << DevServerFixture::demoPassword << 200 << QString();
        QTest::newRow("e-mail in another case") << "Demo@Halvory.local" << DevServerFixture::demoPassword << 200 << QString();
        QTest::newRow("wrong password") << "demo@halvory.local" << "nope" << 401 << "AUTHENTICATION_FAILED";
        // An unknown user gets the same status and code as a wrong password.
        QTest::newRow("unknown user") << "who@halvory.local" << "nope" << 401 << "AUTHENTICATION_FAILED";
        // QString() is null and not merely empty. The test leaves the field out of the form for a
        // null password, which is how this row reaches the error for a missing variable.
        QTest::newRow("missing password") << "demo@halvory.local" << QString() << 400 << "REQUEST_VARIABLE_MISSING";
    }
    void fetchApiKey()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        HttpBody::Fields fields{{QStringLiteral("username"), username}};
        if (!password.isNull())
            fields.append({QStringLiteral("password"), password});
        auto task = m_client->post(QStringLiteral("/api/v1/fetch_api_key"), HttpBody::form(fields));
        if (status == 200) {
            const QJsonObject reply = runTask(std::move(task)).jsonObject();
            QCOMPARE(reply.value(QStringLiteral("result")).toString(), QStringLiteral("success"));
            QCOMPARE(reply.value(QStringLiteral("msg")).toString(), QString());
            QCOMPARE(reply.value(QStringLiteral("api_key")).toString(), m_fixture->demoUser->apiKey);
            QCOMPARE(reply.value(QStringLiteral("email")).toString(), QStringLiteral("demo@halvory.local"));
            QCOMPARE(reply.value(QStringLiteral("user_id")).toInteger(), m_fixture->demoUser->id);
            return;
        }
        const auto failure = httpFailure(std::move(task));
        QVERIFY(failure);
        QCOMPARE(failure->status(), status);
        const QJsonObject body = errorBody(failure);
        QCOMPARE(body.value(QStringLiteral("result")).toString(), QStringLiteral("error"));
        QCOMPARE(body.value(QStringLiteral("code")).toString(), code);
        QVERIFY(!body.value(QStringLiteral("msg")).toString().isEmpty());
        // Only the row with the missing field expects a 400, and the reply must then name that
        // field.
        if (status == 400)
            QCOMPARE(body.value(QStringLiteral("var_name")).toString(), QStringLiteral("password"));
    }

    void serverSettingsNeedNoAuth()
    {
        const QJsonObject reply = runTask(m_client->get(QStringLiteral("/api/v1/server_settings"))).jsonObject();
        QCOMPARE(reply.value(QStringLiteral("result")).toString(), QStringLiteral("success"));
        QCOMPARE(reply.value(QStringLiteral("realm_url")).toString(), m_fixture->url());
        QCOMPARE(reply.value(QStringLiteral("realm_name")).toString(), QStringLiteral("Halvory Demo"));
        QVERIFY(reply.value(QStringLiteral("authentication_methods")).toObject().value(QStringLiteral("password")).toBool());
        QVERIFY(reply.value(QStringLiteral("external_authentication_methods")).isArray());
    }

    // Both refusals are a 401 and differ in their code: no credentials give UNAUTHORIZED, while a
    // known e-mail with a wrong key gives INVALID_API_KEY. The right key then reaches the route
    // added in init().
    void basicAuthUnderApi()
    {
        auto failure = httpFailure(m_client->get(QStringLiteral("/api/v1/users/me")));
        QCOMPARE(failure->status(), 401);
        QCOMPARE(errorBody(failure).value(QStringLiteral("code")).toString(), QStringLiteral("UNAUTHORIZED"));
        QVERIFY(failure->header("WWW-Authenticate").startsWith("Basic"));

        failure = httpFailure(m_client->get(QStringLiteral("/api/v1/users/me"), {}, basicAuth(QStringLiteral("wrong"))));
        QCOMPARE(failure->status(), 401);
        QCOMPARE(errorBody(failure).value(QStringLiteral("code")).toString(), QStringLiteral("INVALID_API_KEY"));

        const QJsonObject me =
            runTask(m_client->get(QStringLiteral("/api/v1/users/me"), {}, basicAuth(m_fixture->demoUser->apiKey))).jsonObject();
        QCOMPARE(me.value(QStringLiteral("user_id")).toInteger(), m_fixture->demoUser->id);
    }

    void sessionAndCsrfUnderJson()
    {
        // The session is created in the organization and not by signing in, so this test depends
        // only on how cookies and tokens are checked.
        const Session session = server().organization().createSession(m_fixture->demoUser->id);
        HttpRequestOptions options;
        options.headers.append({"Cookie", ("__Host-sessionid=" + session.sessionId).toUtf8()});
        QVERIFY(!httpFailure(m_client->get(QStringLiteral("/json/users/me"), {}, options)));

        // Writes need the CSRF cookie and header.
        auto failure = httpFailure(m_client->post(QStringLiteral("/json/users/me"), {}, options));
        QCOMPARE(failure->status(), 403);
        QCOMPARE(errorBody(failure).value(QStringLiteral("code")).toString(), QStringLiteral("CSRF_FAILED"));
        // setHeader() puts both cookies into one header in place of the earlier one. The token has
        // to arrive twice, in its cookie and in the X-CSRFToken header.
        options.setHeader("Cookie", ("__Host-sessionid=" + session.sessionId + "; __Host-csrftoken=" + session.csrfToken).toUtf8());
        options.setHeader("X-CSRFToken", session.csrfToken.toUtf8());
        QVERIFY(!httpFailure(m_client->post(QStringLiteral("/json/users/me"), {}, options)));

        // An unknown session is no session.
        options.setHeader("Cookie", "__Host-sessionid=forged");
        // Here the user is not known at all, hence 401; the 403 above was for a known user whose
        // write lacked the token.
        failure = httpFailure(m_client->get(QStringLiteral("/json/users/me"), {}, options));
        QCOMPARE(failure->status(), 401);
    }

    void unknownEndpointAndMethod()
    {
        QCOMPARE(httpFailure(m_client->get(QStringLiteral("/api/v1/nothing-here")))->status(), 404);
        // The path exists but not for DELETE, so the answer is 405 and not 404.
        QCOMPARE(httpFailure(m_client->deleteRequest(QStringLiteral("/api/v1/server_settings")))->status(), 405);
    }

    void requestLogKeepsWhatArrived()
    {
        HttpRequestOptions options;
        options.setHeader("X-Test", "1");
        // No route matches, so the request fails and its result is ignored: the log has to keep
        // requests that no handler took.
        httpFailure(m_client->post(QStringLiteral("/api/v1/nothing?topic=C%2B%2B&x=a+b"), HttpBody::bytes("raw", "text/plain"), options));
        const DevServer::LoggedRequest logged = server().requestLog().last();
        QCOMPARE(logged.method, QByteArray("POST"));
        // The target is kept as it was sent: "C%2B%2B" is not decoded to "C++", and the plus in
        // "a+b" stays a plus.
        QCOMPARE(logged.rawTarget, QByteArray("/api/v1/nothing?topic=C%2B%2B&x=a+b"));
        // Sent as "X-Test" and looked up in lower case, since header names do not depend on case.
        QCOMPARE(logged.header("x-test"), QByteArray("1"));
        QCOMPARE(logged.body, QByteArray("raw"));
        QVERIFY(logged.arrivedAt.isValid());
        // The path is given without mount prefix or query, and still finds the request made under
        // /api/v1.
        QCOMPARE(server().requestsTo(QStringLiteral("/nothing")).size(), 1);
    }

    void faultsApplyToTheNextRequestsOnly()
    {
        // The count of 2 is used up by one request under /api/v1 and one under /json, because the
        // fault is set for the path without its prefix. The third request succeeds.
        server().failNext(QStringLiteral("/server_settings"), 2, 503);
        QCOMPARE(httpFailure(m_client->get(QStringLiteral("/api/v1/server_settings")))->status(), 503);
        QCOMPARE(httpFailure(m_client->get(QStringLiteral("/json/server_settings")))->status(), 503);
        QVERIFY(!httpFailure(m_client->get(QStringLiteral("/api/v1/server_settings"))));

        // The asterisk matches whatever path comes next.
        server().forceAuthError(QStringLiteral("*"), 1, 419);
        QCOMPARE(httpFailure(m_client->get(QStringLiteral("/api/v1/server_settings")))->status(), 419);

        server().delayNext(QStringLiteral("/server_settings"), 1, 300ms);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!httpFailure(m_client->get(QStringLiteral("/api/v1/server_settings"))));
        // The limit lies 20 ms below the delay, because timers may fire slightly early.
        QVERIFY(clock.elapsed() >= 280);
    }

    void longPollAnswersLater()
    {
        // The handler only stores the exchange and returns, which leaves the request open until
        // someone responds. It holds a reference to this local vector, so the route may be
        // requested only while this function runs.
        std::vector<ExchangePtr> waiting;
        server().router().add("GET", QStringLiteral("/long_poll_probe"), Access::Public,
                              [&waiting](const ExchangePtr& exchange) { waiting.push_back(exchange); });
        // Fires while runTask() below is waiting, so the answer comes from outside the handler and
        // well after it returned.
        QTimer::singleShot(200ms, this, [&waiting] {
            for (const auto& exchange : waiting)
                exchange->respond(Response::success({{QStringLiteral("events"), QJsonArray()}}));
        });
        const QJsonObject reply = runTask(m_client->get(QStringLiteral("/api/v1/long_poll_probe"))).jsonObject();
        QVERIFY(reply.value(QStringLiteral("events")).isArray());

        // A client that gave up leaves a closed exchange behind.
        waiting.clear();
        HttpRequestOptions options;
        options.cancelToken = std::make_shared<HttpCancelToken>();
        // The lambda holds its own shared pointer, which keeps the token alive until the timer
        // fires.
        QTimer::singleShot(100ms, options.cancelToken.get(), [token = options.cancelToken] { token->cancel(); });
        QVERIFY(httpFailure(m_client->get(QStringLiteral("/api/v1/long_poll_probe"), {}, options)));
        // The server learns of the closed connection only through its event loop, so the state is
        // polled and not checked at once.
        QTRY_VERIFY(!waiting.empty() && !waiting.front()->isOpen());
        waiting.front()->respond(Response::success());  // harmless
    }

    void streamsLargeBodies()
    {
        // 8 MiB plus three bytes, 8388611 in all. The different ending shows that the last part
        // arrived too, not just the right amount of data.
        const QByteArray payload = QByteArray(8 * 1024 * 1024, 'z') + "end";
        server().router().add("GET", QStringLiteral("/user_uploads/big.bin"), Access::Public,
                              [payload](const ExchangePtr& exchange) {
                                  Response response;
                                  auto buffer = std::make_shared<QBuffer>();
                                  buffer->setData(payload);
                                  buffer->open(QIODevice::ReadOnly);
                                  // The response shares ownership of the buffer, so the data
                                  // outlives the handler while the body is still being sent.
                                  response.bodyDevice = buffer;
                                  response.bodyLength = payload.size();
                                  response.setHeader("Content-Type", "application/octet-stream");
                                  exchange->respond(response);
                              },
                              Mount::Root);
        const HttpResponse reply = runTask(m_client->get(QStringLiteral("/user_uploads/big.bin")));
        QCOMPARE(reply.body.size(), payload.size());
        QVERIFY(reply.body.endsWith("end"));
        // The connection stays usable afterwards.
        QVERIFY(!httpFailure(m_client->get(QStringLiteral("/api/v1/server_settings"))));
    }
};

QTEST_GUILESS_MAIN(TestDevServer)
#include "tst_dev_server.moc"
