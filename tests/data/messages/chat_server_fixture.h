#pragma once

#include "support/dev_server_fixture.h"

#include <memory>

class HttpClient;
class SecureTokenStorage;

// A devserver with a small organization (the demo user, Ann and Bob, the
// channels "general" and "Проекты") and the shared HTTP client signed in as
// the demo user, as the data-layer tests need them.
struct ChatServerFixture {
    ChatServerFixture();
    ~ChatServerFixture();

    DevServer& server() { return *fixture.server; }
    devserver::Organization& organization() { return fixture.server->organization(); }
    // The raw query of the last request whose path ends with `path`.
    QByteArray lastQuery(const QString& path) const;

    DevServerFixture fixture;
    qint64 demoId = 0;
    qint64 annId = 0;
    qint64 bobId = 0;
    qint64 generalId = 0;
    qint64 projectsId = 0;
    std::shared_ptr<HttpClient> client;

private:
    std::shared_ptr<SecureTokenStorage> m_storage;
};
