#pragma once

#include "devserver/endpoints/extension_store.h"
#include "support/dev_server_fixture.h"

#include <QTemporaryDir>
#include <memory>

class AppDatabase;
class AppLogger;
class HttpClient;
class LogoutHook;
class MemoryPreferencesStore;
class MemorySecureStore;
class SecureTokenStorage;

// A devserver with the demo user signed in by API key, the shared HTTP
// client over it, the current base URL set to it (no organization selected)
// and, on demand, a local database in a temporary folder.
struct ExtensionTestEnv {
    ExtensionTestEnv();
    ~ExtensionTestEnv();

    DevServer& server() { return *fixture.server; }
    devserver::ExtensionStore& store() { return devserver::ExtensionStore::of(server()); }
    qint64 userId() const { return fixture.demoUser->id; }
    QString url() const { return fixture.url(); }

    // Signs in by web session instead: session id and CSRF token stored, no API token.
    void useSession();
    std::shared_ptr<AppDatabase> database();
    // Paths (with their queries) of the requests that arrived, each as
    // "METHOD path", and clears the log.
    QStringList takeRequests();

    DevServerFixture fixture;
    std::shared_ptr<MemoryPreferencesStore> preferences;
    std::shared_ptr<MemorySecureStore> secureStore;
    std::shared_ptr<SecureTokenStorage> tokenStorage;
    std::shared_ptr<AppLogger> logger;
    std::shared_ptr<LogoutHook> logoutHook;
    std::shared_ptr<HttpClient> http;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<AppDatabase> m_database;
};
