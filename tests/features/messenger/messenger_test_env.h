#pragma once

#include "devserver/endpoints/extension_store.h"
#include "features/messenger/messenger_cubit.h"
#include "support/dev_server_fixture.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

class AppDatabase;
struct FolderMirrors;
class HttpClient;
class MemoryPreferencesStore;
class MemorySecureStore;
class ProfileCubit;

// One organization on its own devserver: the demo user (the own user), Ann
// and Bob, the channels "general" and "random" (the demo user subscribed,
// "random" muted).
struct MessengerServer {
    MessengerServer();

    DevServer& server() { return *fixture.server; }
    devserver::Organization& organization() { return fixture.server->organization(); }
    devserver::ChatStore& chat() { return organization().chat; }
    devserver::ExtensionStore& extension() { return devserver::ExtensionStore::of(server()); }
    QString url() const { return fixture.url(); }

    qint64 channelMessage(qint64 sender, qint64 channelId, const QString& topic, const QString& text,
                          std::optional<qint64> timestamp = std::nullopt);
    qint64 directMessage(qint64 sender, QList<qint64> recipients, const QString& text,
                         std::optional<qint64> timestamp = std::nullopt);
    void markRead(qint64 messageId);
    qint64 recipientOf(qint64 messageId);
    // Requests whose path ends with `path`, as "METHOD target".
    QStringList requests(const QString& path) const;

    DevServerFixture fixture;
    qint64 demoId = 0;
    qint64 annId = 0;
    qint64 bobId = 0;
    qint64 generalId = 0;
    qint64 randomId = 0;
};

// The messenger holder over real use cases, the shared HTTP client and one
// or more devservers; server i is organization i + 1.
class MessengerTestEnv {
public:
    explicit MessengerTestEnv(int servers = 1);
    ~MessengerTestEnv();

    MessengerServer& server(int index = 0) { return *m_servers[size_t(index)]; }
    // Makes server `index` the current organization, as a switch does.
    void select(int index);
    // Loads the own user of the current organization into the profile holder.
    void loadProfile();

    // Its extension API data sources are made for the organization selected now.
    MessengerCubitDependencies dependencies(std::shared_ptr<MultiPollingService> hub = nullptr);
    // Each organization's own reads and changes, as the program hands them out.
    MessengerReadersFor readersFor();
    // The folder mirrors, as the program's registrations hand them out.
    FolderMirrors folderMirrors() const;
    std::unique_ptr<MessengerCubit> makeCubit(std::shared_ptr<MultiPollingService> hub = nullptr,
                                              std::chrono::milliseconds foldersPollInterval = std::chrono::seconds(60));

    std::shared_ptr<ProfileCubit> profile;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<MemoryPreferencesStore> preferences;
    std::shared_ptr<MemorySecureStore> secureStore;

private:
    std::vector<std::unique_ptr<MessengerServer>> m_servers;
    int m_selected = 0;
    QTemporaryDir m_dir;
    std::shared_ptr<AppDatabase> m_database;
};

// The ids of the chat rows, in order.
QList<qint64> chatIds(const QList<ChatEntity>& chats);
