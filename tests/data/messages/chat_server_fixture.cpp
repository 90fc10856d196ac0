/*
 * Fills the dev server with two more users and two channels, then builds an HTTP client whose
 * stored token is the demo user's API key. The order in the constructor matters: the client is
 * built last, from the preferences and token storage prepared before it. The base URL is also set
 * in AppConstants, which is shared by the whole process, so two fixtures alive at once would
 * overwrite each other's address.
 */
#include "chat_server_fixture.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

ChatServerFixture::ChatServerFixture()
{
    devserver::Organization& org = organization();
    demoId = fixture.demoUser->id;
    // Copied before the first addUser, since demoUser may point to a stale place from then until
    // it is looked up again.
    const QString apiKey = fixture.demoUser->apiKey;
    annId = org.addUser(QStringLiteral("ann@halvory.local"), QStringLiteral("Ann Lee"), QStringLiteral("pw-ann")).id;
    bobId = org.addUser(QStringLiteral("bob@halvory.local"), QStringLiteral("Bob Stone"), QStringLiteral("pw-bob")).id;
    fixture.demoUser = org.userById(demoId);  // the list may have moved
    generalId = org.chat.addChannel(QStringLiteral("general")).id;
    projectsId = org.chat.addChannel(QStringLiteral("Проекты")).id;

    auto preferences = std::make_shared<MemoryPreferencesStore>();
    preferences->setString(QStringLiteral("baseUrl"), fixture.url());
    AppConstants::setBaseUrl(fixture.url());
    m_storage = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
    runTask(m_storage->saveToken(fixture.url(), QString::fromLatin1(DevServerFixture::demoEmail), apiKey));
    client = HttpClientFactory(std::make_shared<AppLogger>(), std::make_shared<LogoutHook>())
                 .buildShared(preferences, m_storage);
}

ChatServerFixture::~ChatServerFixture()
{
    // Gives up the fixture's hold on the client while the base URL is still set.
    client.reset();
    AppConstants::setBaseUrl(QString());
}

QByteArray ChatServerFixture::lastQuery(const QString& path) const
{
    const QList<DevServer::LoggedRequest> requests = fixture.server->requestsTo(path);
    if (requests.isEmpty())
        return {};
    const QByteArray target = requests.last().rawTarget;
    // "/messages?a=1" gives "a=1". A target without a question mark gives an empty array, the same
    // as when no request was logged.
    const qsizetype question = target.indexOf('?');
    return question < 0 ? QByteArray() : target.mid(question + 1);
}
