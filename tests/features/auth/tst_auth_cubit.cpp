/*
 * Runs the real AuthCubit end to end: a Rig joins it to real repositories, a database file of its
 * own and in-memory stores, and the tests let it talk to a DevServerFixture over HTTP. A test
 * starts its server before its Rig, so the Rig goes first and can still close its polling
 * connections against a live server. saveBaseUrlAsync selects the organization and has to come
 * before a sign-in. runTask waits for a coroutine to end, while work that goes on behind it is
 * awaited with the QTRY macros. The current base URL and organization sit in AppConstants, shared
 * by the whole process.
 */
#include "core/config/app_constants.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/auth/datasources/auth_remote_data_source_impl.h"
#include "data/auth/repositories_impl/auth_repository_impl.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "data/organizations/datasources/organizations_data_source.h"
#include "data/organizations/datasources/organizations_local_data_source.h"
#include "data/organizations/repositories_impl/organizations_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/auth/usecases/fetch_api_key_use_case.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "core/utils/url_launcher.h"
#include "domain/auth/usecases/save_csrftoken_use_case.h"
#include "domain/auth/usecases/save_session_id_use_case.h"
#include "domain/auth/usecases/save_token_use_case.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_organization_by_id_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/auth/auth_cubit.h"
#include "core/logger/app_logger.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/real_time/real_time_connection_factory_impl.h"
#include "services/real_time/real_time_repository_factory.h"
#include "services/token_storage/secure_token_storage.h"
#include "devserver/endpoints/browser_login_store.h"
#include "devserver/endpoints/endpoints.h"
#include "support/debug_hook_recorder.h"
#include "support/dev_server_fixture.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Agrees to open any address but only keeps it, so a test can count the launches and take the page
// and its one-time key from the recorded URL.
struct RecordingLauncher : UrlLauncher {
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return true;
    }
    QList<QUrl> launched;
};

// The sign-in holder over a devserver, a memory credential store and a real database.
struct Rig {
    // Builds the object graph from the bottom up: database, organizations, shared client, use
    // cases, polling service, cubit. Every Rig needs a database path of its own, or it would start
    // with the organizations of an earlier test.
    explicit Rig(const QString& dbPath)
    {
        // These values are static and outlive a Rig. Without the reset a test would start with the
        // server and the selection of the one before it.
        AppConstants::setBaseUrl(QString());
        AppConstants::setSelectedOrganizationId(std::nullopt);
        auto database = std::make_shared<AppDatabase>(dbPath);
        auto organizations = std::make_shared<OrganizationsRepositoryImpl>(
            std::make_shared<OrganizationsLocalDataSource>(std::make_shared<OrganizationsDao>(database)),
            std::make_shared<OrganizationsDataSource>());
        // The hook is handed over while it still has no handler: the client needs the hook, the
        // cubit needs the client, and the handler needs the cubit. The factory itself is a local;
        // what stays is the client it builds.
        HttpClientFactory clients(std::make_shared<AppLogger>(), hook);
        shared = clients.buildShared(preferences, tokens);
        auto auth = std::make_shared<AuthRepositoryImpl>(std::make_shared<AuthRemoteDataSourceImpl>(shared), tokens);
        auto users = std::make_shared<UsersRepositoryImpl>(std::make_shared<UsersRemoteDataSourceImpl>(shared));
        getAll = std::make_shared<GetAllOrganizationsUseCase>(organizations);
        // The three getters are shared between the polling service and the cubit, so both look up
        // credentials in the same token store.
        auto getToken = std::make_shared<GetTokenUseCase>(tokens);
        auto getCsrf = std::make_shared<GetCsrftokenUseCase>(tokens);
        auto getSession = std::make_shared<GetSessionIdUseCase>(tokens);
        // Polling does not use the shared client. Its connections get theirs from a separate
        // factory that is not given the logout hook.
        auto factory = std::make_shared<RealTimeConnectionFactoryImpl>(
            tokens, std::make_shared<PerOrganizationHttpClientFactory>(std::make_shared<AppLogger>()),
            std::make_shared<RealTimeRepositoryFactory>());
        polling = std::make_shared<MultiPollingService>(
            getAll, getToken, getCsrf, getSession, factory,
            std::make_shared<UpdateOrganizationMeetingUrlUseCase>(organizations),
            std::make_shared<UpdateStreamSettingsUseCase>(organizations));
        // The values go in by position, so their order has to follow the declaration of
        // AuthCubitDependencies. The preferences, the polling service, the client and the launcher
        // are the very objects the Rig keeps, which lets a test look behind the cubit.
        AuthCubitDependencies deps{preferences,
                                   std::make_shared<FetchApiKeyUseCase>(auth),
                                   std::make_shared<SaveTokenUseCase>(auth),
                                   getToken,
                                   std::make_shared<DeleteTokenUseCase>(auth),
                                   polling,
                                   std::make_shared<UpdatePresenceUseCase>(users),
                                   std::make_shared<GetOrganizationSettingsUseCase>(organizations),
                                   std::make_shared<SaveSessionIdUseCase>(auth),
                                   std::make_shared<DeleteSessionIdUseCase>(auth),
                                   std::make_shared<SaveCsrftokenUseCase>(auth),
                                   getCsrf,
                                   getSession,
                                   std::make_shared<DeleteCsrftokenUseCase>(auth),
                                   std::make_shared<AddOrganizationUseCase>(organizations),
                                   std::make_shared<GetOrganizationByIdUseCase>(organizations),
                                   getAll,
                                   shared,
                                   launcher};
        cubit = std::make_unique<AuthCubit>(std::move(deps));
        // Closes the circle left open above: a logout asked for through the hook ends in the
        // cubit. The lambda captures this, which holds because a Rig can be neither copied nor
        // moved, given its unique_ptr member and its own destructor.
        hook->setHandler([this]() -> QCoro::Task<void> { co_await cubit->logout(); });
    }

    // Closes the polling connections that are still open while the stores and the cubit exist; the
    // members are destroyed only after this body has run.
    ~Rig()
    {
        // The ids are collected first because closing a connection may change the container the
        // loop walks over.
        QList<qint64> ids;
        for (const auto& entry : polling->connections())
            ids.append(entry.first);
        for (qint64 id : ids)
            runTask(polling->closeConnection(id));
    }

    // The members with an initialiser exist before the constructor body starts, and the body
    // relies on that for the stores, the hook and the launcher.
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<TokenStorage> tokens = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<LogoutHook> hook = std::make_shared<LogoutHook>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<HttpClient> shared;
    std::shared_ptr<GetAllOrganizationsUseCase> getAll;
    std::shared_ptr<MultiPollingService> polling;
    // Declared last and therefore destroyed first, ahead of the services it works with.
    std::unique_ptr<AuthCubit> cubit;
};

} // namespace

// Each test function builds its own Rig; what the functions share is the temporary directory and
// the file counter, and the directory goes away with this object.
class TestAuthCubit : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;
    // The counter rises before it is used: the first call gives db1.sqlite, the second db2.sqlite.
    // Rows of a data-driven test run on the same object, so they get new files as well.
    QString dbPath() { return m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)); }

private slots:
    // No server is started here: with an empty database and no stored selection, checkToken has to
    // come to an end by itself and leave the pending flag down.
    void noOrganizationsMeansNoBaseUrl()
    {
        Rig rig(dbPath());
        runTask(rig.cubit->checkToken());
        QVERIFY(!rig.cubit->isAuthorized());
        QVERIFY(!rig.cubit->hasBaseUrl());
        QVERIFY(!rig.cubit->isPending());
    }

    void passwordSignInStoresTheServersSpelling()
    {
        DevServerFixture server;
        Rig rig(dbPath());
        // The slash and the blank at the end have to go. The checks below compare with
        // server.url() exactly, and the token is later looked up under that same text.
        runTask(rig.cubit->saveBaseUrlAsync(server.url() + QStringLiteral("/ ")));
        QVERIFY(rig.cubit->hasBaseUrl());
        QCOMPARE(AppConstants::baseUrl(), server.url());
        QCOMPARE(rig.cubit->property("serverSettings").value<ServerSettingsValue>().realmName,
                 server.server->organization().realmName);

        runTask(rig.cubit->loginAsync(QStringLiteral("DEMO@halvory.local"), QString::fromLatin1(DevServerFixture::demoPassword)));
        QVERIFY(rig.cubit->isAuthorized());
        QCOMPARE(runTask(rig.tokens->getToken(server.url())),
                 QString::fromLatin1(DevServerFixture::demoEmail) + ":" + server.demoUser->apiKey);
        // The selection was made by saveBaseUrlAsync, so the optional holds a value. The same id
        // is the key of the polling connection.
        const qint64 id = *AppConstants::selectedOrganizationId();
        QVERIFY(rig.polling->connection(id));
        // loginAsync may return before the new connection has registered its event queue, so the
        // check is repeated until the request shows up in the server's log.
        QTRY_VERIFY(!server.server->requestsTo(QStringLiteral("/register")).isEmpty());
    }

    // The msg of the server wins if there is one. Without it a 401 reads "Invalid credentials",
    // while a 500 and a server that cannot be reached share the general network text. The last row
    // leaves status and body empty because nothing answers.
    void loginErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("msg of a 401") << 401 << QJsonObject{{"result", "error"}, {"msg", "Nope"}} << false << "Nope";
        QTest::newRow("401 without msg") << 401 << QJsonObject{{"result", "error"}} << false << "Invalid credentials";
        QTest::newRow("500 without msg") << 500 << QJsonObject{{"x", 1}} << false << "Network error. Please try again.";
        QTest::newRow("unreachable") << 0 << QJsonObject() << true << "Network error. Please try again.";
    }

    void loginErrors()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, unreachable);
        QFETCH(QString, message);
        DevServerFixture server;
        Rig rig(dbPath());
        // Done while the server still answers, as linking fetches the server settings. The failure
        // is set up afterwards and so hits the sign-in request alone.
        runTask(rig.cubit->saveBaseUrlAsync(server.url()));
        if (unreachable)
            server.server->stop();
        else
            server.server->failNext(QStringLiteral("/fetch_api_key"), 1, status, body);
        // The failure has to arrive twice: as an exception for the caller that awaits loginAsync,
        // and as errorMessage for the screen. The pending flag must drop on this path too, or the
        // form would stay locked.
        QVERIFY(!thrownMessage([&] { runTask(rig.cubit->loginAsync("demo@halvory.local", "x")); }).isNull());
        QCOMPARE(rig.cubit->property("errorMessage").toString(), message);
        QVERIFY(!rig.cubit->isAuthorized());
        QVERIFY(!rig.cubit->isPending());
    }

    void onlyTheCurrentOrganizationsCredentialsCount()
    {
        DevServerFixture a;
        DevServerFixture b;
        Rig rig(dbPath());
        runTask(rig.cubit->saveBaseUrlAsync(a.url()));
        // Linking b makes it the current organization, while a stays in the database with its own
        // address.
        runTask(rig.cubit->saveBaseUrlAsync(b.url()));
        // Written straight into the store and for a only, so credentials do exist, just not for
        // the organization that checkToken looks at.
        runTask(rig.tokens->saveToken(a.url(), "demo@halvory.local", a.demoUser->apiKey));
        runTask(rig.cubit->checkToken());
        QVERIFY(rig.cubit->hasBaseUrl());
        QCOMPARE(AppConstants::baseUrl(), b.url());
        QVERIFY(!rig.cubit->isAuthorized());

        // Empty stored session values are no credentials either.
        runTask(rig.tokens->saveSessionIdCookie(b.url(), QString()));
        // Both cookies are now present but empty. A check that only asked whether a value is
        // stored would take this for a session.
        runTask(rig.tokens->saveCsrfTokenCookie(b.url(), QString()));
        runTask(rig.cubit->checkToken());
        QVERIFY(!rig.cubit->isAuthorized());

        // A stale selection clears the base URL.
        rig.preferences->setInt(QString::fromLatin1(AppConstants::selectedOrganizationIdKey), 999);
        runTask(rig.cubit->clearBaseUrlAsync());
        // Written after clearBaseUrlAsync, so that checkToken starts from a stored selection, 999,
        // that matches no organization in the database.
        rig.preferences->setInt(QString::fromLatin1(AppConstants::selectedOrganizationIdKey), 999);
        runTask(rig.cubit->checkToken());
        QVERIFY(!rig.cubit->hasBaseUrl());
        // The selection in memory has to be gone as well, not just the address.
        QVERIFY(!AppConstants::selectedOrganizationId());
    }

    // Another organization made current while the server answers a sign-in:
    // the key is stored for the organization signed in to, the current one
    // keeps its own credentials and its own sign-in state.
    void signInAnsweredAfterASwitchStaysWithItsOrganization()
    {
        DevServerFixture a;
        DevServerFixture b;
        // Different keys on the two servers make it visible in the token store which server's
        // answer was saved where.
        a.demoUser->apiKey = QStringLiteral("key-of-a");
        b.demoUser->apiKey = QStringLiteral("key-of-b");
        Rig rig(dbPath());
        runTask(rig.cubit->saveBaseUrlAsync(a.url()));
        // Read at once, because linking b below replaces the selection.
        const qint64 idOfA = *AppConstants::selectedOrganizationId();
        runTask(rig.tokens->saveToken(a.url(), "demo@halvory.local", a.demoUser->apiKey));
        runTask(rig.cubit->saveBaseUrlAsync(b.url()));
        const qint64 idOfB = *AppConstants::selectedOrganizationId();

        // The server keeps the next sign-in request unanswered, which opens a window for the
        // switch.
        b.server->holds().holdNext(QStringLiteral("/fetch_api_key"));
        // The task is kept instead of run to its end. A QCoro task starts when it is called, so
        // the request goes out without anyone waiting for it.
        QCoro::Task<void> login =
            rig.cubit->loginAsync(QStringLiteral("demo@halvory.local"), QString::fromLatin1(DevServerFixture::demoPassword));
        // Runs the event loop until the request has reached the server. From here on loginAsync is
        // suspended halfway, with b as the organization it began with.
        QTRY_COMPARE(b.server->holds().heldCount(), 1);
        // The switch is written directly to AppConstants, so no further request mixes with the one
        // being held.
        AppConstants::setBaseUrl(a.url());
        AppConstants::setSelectedOrganizationId(idOfA);
        b.server->holds().releaseAll();
        runTask(std::move(login));

        QCOMPARE(runTask(rig.tokens->getToken(a.url())), QStringLiteral("demo@halvory.local:key-of-a"));
        // The key of b lands under b although a is current at that moment. The line before shows
        // that the entry of a was not overwritten.
        QCOMPARE(runTask(rig.tokens->getToken(b.url())), QStringLiteral("demo@halvory.local:key-of-b"));
        // The connection is opened for the organization signed in to, too, under idOfB.
        QVERIFY(rig.polling->connection(idOfB));
        // The success belongs to b, so it must not mark the current organization as signed in. The
        // pending flag still has to drop.
        QVERIFY(!rig.cubit->isAuthorized());
        QVERIFY(!rig.cubit->isPending());
    }

    void failedLinkRestoresThePreviousServer()
    {
        DevServerFixture a;
        Rig rig(dbPath());
        runTask(rig.cubit->saveBaseUrlAsync(a.url()));
        // Port 1 on the loopback host stands for a server that does not answer, so the link fails
        // after a has already been linked.
        runTask(rig.cubit->saveBaseUrlAsync(QStringLiteral("http://127.0.0.1:1")));
        // The cubit reports no base URL after the failure, yet AppConstants and the stored
        // preference must both hold the address of a again. A restored value in only one of them
        // would let the two drift apart.
        QVERIFY(!rig.cubit->hasBaseUrl());
        QCOMPARE(AppConstants::baseUrl(), a.url());
        QCOMPARE(rig.preferences->getString("baseUrl"), a.url());
    }

    void logoutWithAFailingPresenceUpdate()
    {
        DevServerFixture server;
        Rig rig(dbPath());
        runTask(rig.cubit->saveBaseUrlAsync(server.url()));
        runTask(rig.cubit->loginAsync("demo@halvory.local", QString::fromLatin1(DevServerFixture::demoPassword)));
        const qint64 id = *AppConstants::selectedOrganizationId();
        // Waits until the connection is really up, so that logout has something to close.
        QTRY_VERIFY(!server.server->requestsTo(QStringLiteral("/register")).isEmpty());
        // Only the next presence request fails. Logout must carry on past it and still close the
        // connection, delete the token and drop the authorized state; stopping at the error would
        // leave the user half signed in.
        server.server->failNext(QStringLiteral("/users/me/presence"), 1, 500);
        runTask(rig.cubit->logout());
        QVERIFY(!rig.cubit->isAuthorized());
        QVERIFY(!rig.polling->connection(id));
        QVERIFY(!runTask(rig.tokens->getToken(server.url())));

        // clearBaseUrl keeps credentials.
        runTask(rig.tokens->saveToken(server.url(), "demo@halvory.local", server.demoUser->apiKey));
        // The difference from logout: the organization is left, but its token stays in the store
        // for a later return.
        runTask(rig.cubit->clearBaseUrlAsync());
        QVERIFY(runTask(rig.tokens->getToken(server.url())));
    }

    void aRejectedHistoryRequestLogsOutOnce()
    {
        DevServerFixture server;
        Rig rig(dbPath());
        runTask(rig.cubit->saveBaseUrlAsync(server.url()));
        runTask(rig.cubit->loginAsync("demo@halvory.local", QString::fromLatin1(DevServerFixture::demoPassword)));
        // Two rejections, one for each of the two requests below.
        server.server->forceAuthError(QStringLiteral("/messages"), 2, 401);
        // Emptied so that the presence count at the end covers nothing from the sign-in.
        server.server->clearRequestLog();
        // Both requests are started before either is awaited, so the second rejection can come in
        // while the logout caused by the first is still running.
        auto first = rig.shared->get(QStringLiteral("/messages"));
        auto second = rig.shared->get(QStringLiteral("/messages"));
        // Each caller gets its own error, even though the two rejections share a single logout.
        QVERIFY(!thrownMessage([&] { runTask(std::move(first)); }).isNull());
        QVERIFY(!thrownMessage([&] { runTask(std::move(second)); }).isNull());
        // The logout comes through the hook and not from a call in this test, so its effect is
        // awaited. Logout sends a presence update, which makes that request the mark to count it
        // by.
        QTRY_VERIFY(!rig.cubit->isAuthorized());
        QTRY_COMPARE(server.server->requestsTo(QStringLiteral("/users/me/presence")).size(), 1);

    }

    // The whole browser sign-in against the devserver, the browser played by a plain request.
    void browserSignInOpensASession()
    {
        DevServerFixture server;
        Rig rig(dbPath());
        // Gives access to the server's side of the browser sign-in: the last attempt it saw, the
        // token it issued and the code it would show to the user.
        auto& login = devserver::BrowserLoginStore::of(*server.server);
        runTask(rig.cubit->saveBaseUrlAsync(server.url()));
        const auto settings = rig.cubit->property("serverSettings").value<ServerSettingsValue>();
        const auto* methods = rig.cubit->property("externalMethods").value<ExternalMethodListModel*>();
        QCOMPARE(methods->rowCount(), 1);
        // Page and realm are both taken from what the server announced, the way a screen would
        // pass them on.
        runTask(rig.cubit->startOidcMobileFlowAsync(methods->rows().first().loginUrl, settings.realmUri));

        QCOMPARE(rig.launcher->launched.size(), 1);
        const QUrl launched = rig.launcher->launched.first();
        const QString otp = rig.cubit->property("otp").toString();
        QCOMPARE(otp.size(), 64);
        QCOMPARE(launched.toString(QUrl::RemoveQuery), server.url() + QLatin1String(devserver::browserLoginPath));
        using Items = QList<QPair<QString, QString>>;
        // The order of the items counts: next comes before the key. The extra parentheses keep the
        // commas of the list from being read as further macro arguments.
        QCOMPARE(QUrlQuery(launched).queryItems(QUrl::FullyDecoded),
                 (Items{{QStringLiteral("next"), QStringLiteral("/")}, {QStringLiteral("desktop_flow_otp"), otp}}));

        // A client without the Rig's stores, so the page is fetched with none of the cubit's
        // credentials.
        HttpClient browser;
        runTask(browser.get(launched.toString()));
        QCOMPARE(login.lastAttempt()->desktopFlowOtp, otp);
        QCOMPARE(login.lastAttempt()->next, QStringLiteral("/"));
        // The code belongs to the attempt just recorded, and with it to the key that the cubit
        // still holds.
        const std::optional<QString> code = login.mintLoginCodeForLastAttempt();
        QVERIFY(code);

        server.server->clearRequestLog();
        // Blanks, a line break and capital letters around a pasted code must not matter.
        runTask(rig.cubit->parsePastedZulipCodeAsync(QStringLiteral("  ") + code->toUpper() + QStringLiteral("\n")));
        QVERIFY(rig.cubit->isAuthorized());
        QVERIFY(!rig.cubit->property("isParseTokenPending").toBool());
        QCOMPARE(rig.cubit->property("parseTokenError").toString(), QString());
        // The token has to be redeemed exactly once; the log was emptied just before the code was
        // passed in.
        QCOMPARE(server.server->requestsTo(QStringLiteral("/accounts/login/subdomain/") + login.lastToken()).size(), 1);

        // The stored credentials are those of the session the token opened, for this organization.
        const std::optional<QString> sessionId = runTask(rig.tokens->getSessionId(server.url()));
        const std::optional<QString> csrf = runTask(rig.tokens->getCsrftoken(server.url()));
        QVERIFY(sessionId && csrf);
        const devserver::Session* session = server.server->organization().session(*sessionId);
        QVERIFY(session);
        QCOMPARE(session->userId, server.demoUser->id);
        QCOMPARE(*csrf, session->csrfToken);
        // A browser sign-in leaves a session and no API key, so there is no token entry for this
        // server.
        QVERIFY(!runTask(rig.tokens->getToken(server.url())));

        // The event queue is registered under "/json" with the session cookies.
        QTRY_VERIFY(!server.server->requestsTo(QStringLiteral("/json/register")).isEmpty());
        const DevServer::LoggedRequest registered = server.server->requestsTo(QStringLiteral("/json/register")).first();
        const QByteArray cookies = registered.header("Cookie");
        // The cookies must carry the values stored above, and the CSRF token is sent a second time
        // as a header of its own.
        QVERIFY(cookies.contains("__Host-sessionid=" + sessionId->toLatin1()));
        QVERIFY(cookies.contains("__Host-csrftoken=" + csrf->toLatin1()));
        QCOMPARE(registered.header("X-CSRFToken"), csrf->toLatin1());
        // With a session there is no Authorization header, and the API path that goes with a key
        // is not used at all.
        QVERIFY(registered.header("Authorization").isEmpty());
        QVERIFY(server.server->requestsTo(QStringLiteral("/api/v1/register")).isEmpty());

        // The same code again: its token is used up and the server says 403.
        DebugHookRecorder hook;
        runTask(rig.cubit->parsePastedZulipCodeAsync(*code));
        QCOMPARE(rig.cubit->property("parseTokenError").toString(), QString::fromLatin1(AuthCubit::invalidSessionMessage));
        // What reaches the log names the refusal, never the one-time token.
        QVERIFY(!hook.reports().isEmpty());
        QVERIFY(!hook.descriptions().join(QLatin1Char('\n')).contains(login.lastToken()));
        QVERIFY(!rig.cubit->property("isParseTokenPending").toBool());
        // A refused code leaves the session of the first sign-in in the store as it was.
        QCOMPARE(runTask(rig.tokens->getSessionId(server.url())), sessionId);
    }

    void codeOfAnEarlierAttemptIsRefused()
    {
        DevServerFixture server;
        Rig rig(dbPath());
        auto& login = devserver::BrowserLoginStore::of(*server.server);
        runTask(rig.cubit->saveBaseUrlAsync(server.url()));
        const QString loginUrl = QString::fromLatin1(devserver::browserLoginPath);
        runTask(rig.cubit->startOidcMobileFlowAsync(loginUrl, server.url()));
        // Minted for the key of the first attempt, which has to be read before the next start
        // replaces it.
        const std::optional<QString> earlier = login.mintLoginCode(rig.cubit->property("otp").toString());
        QVERIFY(earlier);
        // Starts over with a new key; from now on a code made for the first one no longer fits.
        runTask(rig.cubit->startOidcMobileFlowAsync(loginUrl, server.url()));
        QCOMPARE(rig.launcher->launched.size(), 2);

        server.server->clearRequestLog();
        runTask(rig.cubit->parsePastedZulipCodeAsync(*earlier));
        QCOMPARE(rig.cubit->property("parseTokenError").toString(), QString::fromLatin1(AuthCubit::invalidSessionMessage));
        QVERIFY(!rig.cubit->isAuthorized());
        QVERIFY(!rig.cubit->property("isParseTokenPending").toBool());
        // The refusal happens before any request is made: the token of the earlier attempt never
        // reaches the server.
        QVERIFY(server.server->requestsTo(QStringLiteral("/accounts/login/subdomain/") + login.lastToken()).isEmpty());
        QVERIFY(!runTask(rig.tokens->getSessionId(server.url())));
    }
};

// Nothing here shows a window, so a QCoreApplication will do. It still brings the event loop that
// the network calls and coroutines depend on.
QTEST_GUILESS_MAIN(TestAuthCubit)
#include "tst_auth_cubit.moc"
