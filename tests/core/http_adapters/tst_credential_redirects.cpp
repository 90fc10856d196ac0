/*
 * Plays an organization and a foreign origin with two scripted servers, lets the HTTP clients meet
 * a redirect from the first, and inspects what reached the second. Credentials are stored under
 * the organization's origin before any request goes out. One test sends an icon load and a
 * password sign-in through five redirect statuses; the other counts how often a 401 behind a
 * redirect starts a logout. Both end by searching every request the foreign server received for
 * secrets.
 */
#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "data/auth/api/auth_api_client.h"
#include "services/images/organization_image_provider.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/scripted_server.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

constexpr auto email = "me@example.org";
constexpr auto apiKey = "key-of-me";
constexpr auto password = "pass-word-of-me";

QByteArray pngBytes()
{
    QImage image(QSize(8, 6), QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is filled before saving.
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into `bytes` and must be open before the image is saved to it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What of the organization's secrets a request carried.
QStringList leaksOf(const ScriptedServer::Received& request)
{
    // Collects names rather than a yes or no, so a failed comparison shows what got through. An
    // empty list means nothing was found.
    QStringList leaks;
    // These headers count as leaks by their mere presence, whatever their value. The text search
    // below covers only the target and the body.
    for (const QByteArray name : {"Authorization", "Cookie", "X-CSRFToken"}) {
        if (!request.header(name).isEmpty())
            leaks << QString::fromLatin1(name);
    }
    const QByteArray everything = request.target + request.body;
    // The last two texts must stay equal to the cookie values the test stores, or the search would
    // look for something that was never there.
    for (const QByteArray secret : {QByteArray(apiKey), QByteArray(password), QByteArray("session-of-me"),
                                    QByteArray("csrf-of-me")}) {
        if (everything.contains(secret))
            leaks << QString::fromLatin1(secret);
    }
    return leaks;
}

} // namespace

// An organization that redirects elsewhere never hands its credentials (the
// API key, the session cookie, the CSRF token, a password in a body) to the
// other origin: the credential headers are dropped on the hop, and a 307 or
// 308 that would re-send a body there is refused.
class TstCredentialRedirects : public QObject {
    Q_OBJECT

    std::shared_ptr<TokenStorage> m_tokens;

private Q_SLOTS:
    void init()
    {
        // Runs before each data row, so no row sees credentials stored by an earlier one.
        m_tokens = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
    }

    // The base URL is static state that outlives a test, and the sign-in rows set it. Clearing it
    // here also works after a row that failed halfway.
    void cleanup() { AppConstants::setBaseUrl(QString()); }

    void credentialsStayWithTheirOrigin_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("followed");
        for (const int status : {301, 302, 303, 307, 308}) {
            // An icon load is a GET with no body to give away, so it may be followed at all five
            // statuses.
            QTest::addRow("organization icon %d", status) << "icon" << status << true;
            // After a POST, 301 to 303 go on as a GET without the form;
            // 307 and 308 would carry the password along, so they stop.
            QTest::addRow("password sign-in %d", status) << "sign-in" << status << (status < 307);
        }
    }

    void credentialsStayWithTheirOrigin()
    {
        QFETCH(QString, request);
        QFETCH(int, status);
        QFETCH(bool, followed);
        ScriptedServer organization;
        ScriptedServer elsewhere;
        const QString scope = organization.origin();
        runTask(m_tokens->saveToken(scope, QString::fromLatin1(email), QString::fromLatin1(apiKey)));
        runTask(m_tokens->saveSessionIdCookie(scope, QStringLiteral("session-of-me")));
        runTask(m_tokens->saveCsrfTokenCookie(scope, QStringLiteral("csrf-of-me")));

        if (request == QLatin1String("icon")) {
            organization.answer("/static/icon.png", ScriptedServer::redirect(status, elsewhere.origin() + "/icon.png"));
            elsewhere.answer("/icon.png", {200, {{"Content-Type", "image/png"}}, pngBytes(), true});
            OrganizationImageSources sources;
            sources.organizationBaseUrls = [scope] { return QStringList{scope}; };
            auto factory = std::make_shared<PerOrganizationHttpClientFactory>(std::make_shared<AppLogger>());
            // The lambda holds the factory by shared pointer, so it stays alive as long as the
            // sources do.
            sources.clientFor = [this, factory](const QString& baseUrl) { return factory->build(baseUrl, m_tokens); };
            OrganizationImageProvider provider(sources);
            // The image id is a whole URL, encoded so that its colon and slashes pass as one id.
            // No QML engine is there to take over the response, so the test owns it.
            std::unique_ptr<QQuickImageResponse> reply(provider.requestImageResponse(
                QString::fromUtf8(QUrl::toPercentEncoding(scope + "/static/icon.png")), QSize()));
            // The spy is attached before the event loop runs again, so a signal sent from the loop
            // is not missed.
            QSignalSpy finished(reply.get(), &QQuickImageResponse::finished);
            QVERIFY(finished.wait(5000));
            std::unique_ptr<QQuickTextureFactory> texture(reply->textureFactory());
            // A missing texture gives an invalid size, which fails the comparison instead of
            // crashing. Only the foreign server has the PNG, so 8 by 6 proves that the redirect
            // was followed.
            QCOMPARE(texture ? texture->image().size() : QSize(), QSize(8, 6));
        } else {
            // With a web session stored the client speaks to "/json".
            for (const QByteArray api : {"/api/v1", "/json"})
                organization.answer(api + "/fetch_api_key",
                                    ScriptedServer::redirect(status, elsewhere.origin() + "/api/v1/fetch_api_key"));
            // A successful answer waits here, so a followed sign-in ends without an error and a
            // missing failure can be told from a refused hop.
            elsewhere.answer("/api/v1/fetch_api_key",
                             {200, {{"Content-Type", "application/json"}},
                              R"({"result":"success","msg":"","api_key":"stolen","email":"x@y","user_id":1})", true});
            auto preferences = std::make_shared<MemoryPreferencesStore>();
            preferences->setString(QStringLiteral("baseUrl"), scope);
            AppConstants::setBaseUrl(scope);
            auto client = HttpClientFactory(std::make_shared<AppLogger>(), std::make_shared<LogoutHook>(), 5000ms)
                              .buildShared(preferences, m_tokens);
            AuthApiClient api(client);
            // The exception is kept rather than let through, so the checks on both servers still
            // run. For 302 it stays empty and `followed` is true; for 307 it is set and `followed`
            // is false.
            std::exception_ptr failure;
            try {
                runTask(api.fetchApiKey({QString::fromLatin1(email), QString::fromLatin1(password)}));
            } catch (...) {
                failure = std::current_exception();
            }
            QCOMPARE(bool(failure), !followed);
            // The organization itself did get the form.
            QCOMPARE(organization.received().size(), 1);
            QVERIFY(organization.received().first().body.contains(password));
        }

        // Must come before the loop: with no request received, the loop has nothing to check and
        // would pass even if the hop had never been made.
        QCOMPARE(elsewhere.received().size(), followed ? 1 : 0);
        for (const ScriptedServer::Received& arrived : elsewhere.received())
            QCOMPARE(leaksOf(arrived), QStringList());
    }

    // A refusal signs out only when it refused a credential we sent: after a
    // redirect to another origin the hop went without one, so that origin's
    // 401 ends nothing; the organization's own 401 after a redirect within it does.
    void onlyARefusedCredentialSignsOut_data()
    {
        QTest::addColumn<bool>("crossOrigin");
        QTest::addColumn<int>("logouts");
        QTest::newRow("401 from another origin") << true << 0;
        QTest::newRow("401 from the organization itself") << false << 1;
    }

    void onlyARefusedCredentialSignsOut()
    {
        QFETCH(bool, crossOrigin);
        QFETCH(int, logouts);
        ScriptedServer organization;
        ScriptedServer elsewhere;
        const QString scope = organization.origin();
        // Only the API key is stored. With a web session the client would speak to "/json", while
        // the answers below exist only under "/api/v1".
        runTask(m_tokens->saveToken(scope, QString::fromLatin1(email), QString::fromLatin1(apiKey)));
        const QByteArray refusal = R"({"result":"error","msg":"Invalid API key","code":"INVALID_API_KEY"})";
        const ScriptedServer::Reply refused{401, {{"Content-Type", "application/json"}}, refusal, true};
        const QString target = (crossOrigin ? elsewhere.origin() : scope) + QStringLiteral("/api/v1/moved");
        organization.answer("/api/v1/messages", ScriptedServer::redirect(302, target));
        // Both servers give the same refusal, so the origin is the only thing that differs between
        // the two rows.
        organization.answer("/api/v1/moved", refused);
        elsewhere.answer("/api/v1/moved", refused);

        auto hook = std::make_shared<LogoutHook>();
        int started = 0;
        // `co_return` makes the lambda a coroutine, as the Task return type requires. The counter
        // is captured by reference and so must live while a logout can still start.
        hook->setHandler([&started]() -> QCoro::Task<void> {
            ++started;
            co_return;
        });
        auto client = HttpClientFactory(std::make_shared<AppLogger>(), hook, 5000ms)
                          .build([scope] { return scope; }, m_tokens);
        // Stays empty if the request succeeds or the error carries no status, and either case
        // fails the comparison below.
        std::optional<int> status;
        try {
            runTask(client->get(QStringLiteral("/messages")));
        } catch (const HttpException& error) {
            status = error.status();
        }
        // The caller sees the 401 in both rows; only the logout depends on who sent it.
        QCOMPARE(status, std::optional<int>(401));
        QCOMPARE(started, logouts);
        // In the row that stays within the organization, the foreign server gets no request and
        // this loop does nothing.
        for (const ScriptedServer::Received& arrived : elsewhere.received())
            QCOMPARE(leaksOf(arrived), QStringList());
    }
};

// Qt Quick's image classes need a GUI application, which the guiless variant would not create.
QTEST_MAIN(TstCredentialRedirects)
#include "tst_credential_redirects.moc"
