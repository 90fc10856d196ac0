/*
 * Sets up and tears down the state that a test against the local devserver needs: the server's URL
 * goes into the preferences and the process-wide AppConstants, the demo user's credentials go into
 * the secure store, and the shared HTTP client is built over both. Tests can then change the
 * stored sign-in, ask for a database or drain the request log.
 */
#include "extension_test_env.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/database/app_database.h"
#include "core/logger/app_logger.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"

ExtensionTestEnv::ExtensionTestEnv()
    : preferences(std::make_shared<MemoryPreferencesStore>()),
      secureStore(std::make_shared<MemorySecureStore>()),
      tokenStorage(std::make_shared<SecureTokenStorage>(secureStore)),
      logger(std::make_shared<AppLogger>()),
      logoutHook(std::make_shared<LogoutHook>())
{
    preferences->setString(QStringLiteral("baseUrl"), url());
    AppConstants::setBaseUrl(url());
    AppConstants::setSelectedOrganizationId(std::nullopt);
    secureStore->values.insert(SecureTokenStorage::buildKey(QStringLiteral("auth_token"), url()),
                               fixture.demoUser->email + QLatin1Char(':') + fixture.demoUser->apiKey);
    // Built last, from stores that already hold the URL and the token.
    http = HttpClientFactory(logger, logoutHook).buildShared(preferences, tokenStorage);
}

ExtensionTestEnv::~ExtensionTestEnv()
{
    // AppConstants outlives this object, so the URL of a server that is going away must not reach
    // the next test.
    AppConstants::setBaseUrl(QString());
    AppConstants::setSelectedOrganizationId(std::nullopt);
}

void ExtensionTestEnv::useSession()
{
    const devserver::Session session = server().organization().createSession(userId());
    // Dropping the token leaves the session as the only stored sign-in.
    secureStore->values.remove(SecureTokenStorage::buildKey(QStringLiteral("auth_token"), url()));
    secureStore->values.insert(SecureTokenStorage::buildKey(QStringLiteral("session_id"), url()), session.sessionId);
    secureStore->values.insert(SecureTokenStorage::buildKey(QStringLiteral("csrftoken"), url()), session.csrfToken);
}

std::shared_ptr<AppDatabase> ExtensionTestEnv::database()
{
    if (!m_database)
        m_database = std::make_shared<AppDatabase>(m_dir.filePath(QStringLiteral("app_database.sqlite")));
    return m_database;
}

QStringList ExtensionTestEnv::takeRequests()
{
    QStringList requests;
    // Raw targets keep their percent-encoding, so tests can compare paths exactly as sent.
    for (const DevServer::LoggedRequest& request : server().requestLog())
        requests << QString::fromLatin1(request.method + ' ' + request.rawTarget);
    server().clearRequestLog();
    return requests;
}
