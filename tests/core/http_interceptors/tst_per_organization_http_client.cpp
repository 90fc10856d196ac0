/*
 * Checks the clients that PerOrganizationHttpClientFactory builds, each tied to one organization:
 * which base URL they use, which credentials they attach and what they log. Two dev servers play
 * two organizations, and their request logs show whether anything crossed over. Credentials are
 * saved through SecureTokenStorage under the organization's URL, into a store kept in memory,
 * before the request that is to carry them. A stored web session moves requests from "/api/v1" to
 * "/json".
 */
#include "core/http_adapters/http_client.h"
#include "core/logger/app_logger.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/dev_server_fixture.h"
#include "support/echo_route.h"
#include "support/http_test_helpers.h"
#include "support/memory_secure_store.h"
#include "support/scripted_server.h"
#include "support/task_helpers.h"

class TestPerOrganizationHttpClient : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevServerFixture> m_first;
    std::unique_ptr<DevServerFixture> m_second;
    // Kept beside m_storage, which wraps it, so that a case can make the reads underneath fail.
    std::shared_ptr<MemorySecureStore> m_store;
    std::shared_ptr<SecureTokenStorage> m_storage;
    std::shared_ptr<AppLogger> m_logger;

private Q_SLOTS:
    void init()
    {
        m_first = std::make_unique<DevServerFixture>();
        m_second = std::make_unique<DevServerFixture>();
        addEchoRoutes(m_first->server->router());
        addEchoRoutes(m_second->server->router());
        m_store = std::make_shared<MemorySecureStore>();
        m_storage = std::make_shared<SecureTokenStorage>(m_store);
        m_logger = std::make_shared<AppLogger>();
    }
    void cleanup()
    {
        // The storage and the logger need no reset here, as init() replaces them before the next
        // case.
        m_first.reset();
        m_second.reset();
    }

    void composeBaseUrl_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("base");
        QTest::newRow("origin only") << "https://chat.example.com" << "https://chat.example.com/api/v1";
        // The slash at the end must not be doubled: "/team/chat/" becomes "/team/chat/api/v1".
        QTest::newRow("sub-path kept") << "https://example.com/team/chat/" << "https://example.com/team/chat/api/v1";
        QTest::newRow("port kept") << "http://127.0.0.1:9991" << "http://127.0.0.1:9991/api/v1";
        QTest::newRow("blanks") << " https://x.org " << "https://x.org/api/v1";
    }
    void composeBaseUrl()
    {
        QFETCH(QString, organization);
        QFETCH(QString, base);
        QCOMPARE(PerOrganizationHttpClientFactory::composeBaseUrl(organization), base);
    }

    void unparsableUrlFails()
    {
        // The message is empty when nothing was thrown, so a message that is not empty proves the
        // failure.
        QVERIFY(!thrownMessage([] { PerOrganizationHttpClientFactory::composeBaseUrl(QStringLiteral("not a url")); })
                     .isEmpty());
    }

    void twoOrganizationsEachSendOnlyTheirOwnCredentials()
    {
        // The first organization signs in by API key; the second has a web session.
        const QString first = m_first->url();
        const QString second = m_second->url();
        runTask(m_storage->saveToken(first, QStringLiteral("a@x"), QStringLiteral("KEY-A")));
        runTask(m_storage->saveToken(second, QStringLiteral("b@y"), QStringLiteral("KEY-B")));
        // With a session stored next to its API key, the second organization has both kinds of
        // credential; the checks below show that both are sent.
        runTask(m_storage->saveSessionIdCookie(second, QStringLiteral("SESSION-B")));
        runTask(m_storage->saveCsrfTokenCookie(second, QStringLiteral("CSRF-B")));

        PerOrganizationHttpClientFactory factory(m_logger);
        const auto firstClient = factory.build(first, m_storage);
        const auto secondClient = factory.build(second, m_storage);
        // 180,000 ms are three minutes, which leaves room for a poll that the server holds open.
        QCOMPARE(firstClient->options().receiveTimeout, std::chrono::milliseconds(180'000));

        // Both polls in flight at once.
        auto firstPoll = firstClient->get(QStringLiteral("/echo"), {{QStringLiteral("queue_id"), QStringLiteral("q1")}});
        auto secondPoll = secondClient->get(QStringLiteral("/echo"), {{QStringLiteral("queue_id"), QStringLiteral("q2")}});
        runTask(std::move(firstPoll));
        runTask(std::move(secondPoll));

        // Copies of the logs, so the extra request further down does not change what is checked
        // here.
        const auto a = m_first->server->requestLog();
        const auto b = m_second->server->requestLog();
        QCOMPARE(a.size(), 1);
        QCOMPARE(b.size(), 1);
        QCOMPARE(a[0].path(), QByteArray("/api/v1/echo"));
        // Basic authorization is the Base64 form of "email:key".
        QCOMPARE(a[0].header("Authorization"), "Basic " + QByteArray("a@x:KEY-A").toBase64());
        QCOMPARE(a[0].header("Cookie"), QByteArray("django_language=ru"));
        // No session is stored for this organization, so there is no CSRF token to send and its
        // Cookie header holds the language alone.
        QVERIFY(a[0].header("X-CSRFToken").isEmpty());

        QCOMPARE(b[0].path(), QByteArray("/json/echo"));
        QCOMPARE(b[0].header("Authorization"), "Basic " + QByteArray("b@y:KEY-B").toBase64());
        // The order counts, since the header is compared as a whole: language, session, CSRF
        // token.
        QCOMPARE(b[0].header("Cookie"), QByteArray("django_language=ru; __Host-sessionid=SESSION-B; __Host-csrftoken=CSRF-B"));
        QCOMPARE(b[0].header("X-CSRFToken"), QByteArray("CSRF-B"));
        QCOMPARE(b[0].header("Referer"), second.toUtf8());

        // An absolute URL to another origin carries none of them.
        runTask(secondClient->get(m_first->url() + QStringLiteral("/echo")));
        const auto stray = m_first->server->requestLog().last();
        QVERIFY(stray.header("Authorization").isEmpty());
        QCOMPARE(stray.header("Cookie"), QByteArray("django_language=ru"));
    }

    void unauthorizedReachesTheCallerAndIsLogged()
    {
        PerOrganizationHttpClientFactory factory(m_logger);
        const auto client = factory.build(m_first->url(), m_storage);
        m_first->server->forceAuthError(QStringLiteral("/events"), 1, 401);
        const auto failure = httpFailure(client->get(QStringLiteral("/events")));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        const QList<LogRecord> history = m_logger->history();
        // One record for the request and one for the error; a failing status adds no separate
        // response record.
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].kind, LogRecord::Kind::HttpRequest);
        QCOMPARE(history[1].kind, LogRecord::Kind::HttpError);
        // The record holds the full URL, resolved against the organization's base.
        QCOMPARE(history[1].message, m_first->url() + QStringLiteral("/api/v1/events"));
    }

    void storeFailureSendsTheRequestWithoutCredentials()
    {
        // Set before the request, because the credentials are read for it. A store that cannot be
        // read counts as having none, and the caller sees no error from it.
        m_store->failReads = true;
        PerOrganizationHttpClientFactory factory(m_logger);
        const auto client = factory.build(m_first->url(), m_storage);
        runTask(client->get(QStringLiteral("/echo")));
        QVERIFY(m_first->server->requestLog().last().header("Authorization").isEmpty());
    }

    // A web-session organization under a sub-path long-polls its own
    // "/json", beside its "/api/v1", not the host's root.
    void webSessionKeepsTheSubPath_data()
    {
        QTest::addColumn<QString>("subPath");
        QTest::addColumn<QByteArray>("polled");
        // The last two rows must give the same path, with or without the slash at the end.
        QTest::newRow("root") << "" << QByteArray("/json/events");
        QTest::newRow("sub-path") << "/team/chat" << QByteArray("/team/chat/json/events");
        QTest::newRow("sub-path with slash") << "/team/chat/" << QByteArray("/team/chat/json/events");
    }
    void webSessionKeepsTheSubPath()
    {
        QFETCH(QString, subPath);
        QFETCH(QByteArray, polled);
        ScriptedServer server;
        server.answer(polled, {200, {{"Content-Type", "application/json"}}, R"({"result":"success","msg":"","events":[]})", true});
        const QString organization = server.origin() + subPath;
        // Saved under the same string that build() gets, sub-path and slash included. A session
        // stored for the bare origin would belong to another organization.
        runTask(m_storage->saveSessionIdCookie(organization, QStringLiteral("SESSION")));
        // The factory is a temporary and gone after this statement, so the client must not depend
        // on it.
        const auto client = PerOrganizationHttpClientFactory(m_logger).build(organization, m_storage);
        runTask(client->get(QStringLiteral("/events"), {{QStringLiteral("queue_id"), QStringLiteral("q1")}}));
        QCOMPARE(server.received().size(), 1);
        // Checked on what the server received, as the path is the point of this case and the reply
        // alone would not show it.
        QCOMPARE(server.received().constFirst().path(), polled);
        QVERIFY(server.received().constFirst().header("Cookie").contains("__Host-sessionid=SESSION"));
    }
};

// Runs without a display, with an event loop for the servers and clients.
QTEST_GUILESS_MAIN(TestPerOrganizationHttpClient)
#include "tst_per_organization_http_client.moc"
