#pragma once

#include "services/token_storage/async_mutex.h"
#include "core/token_storage/token_storage.h"

#include <QStringList>
#include <memory>

class SecureStore;

// TokenStorage over the secure store. Entry keys: "<name>::<scope>" with the
// trimmed scope as URL-safe Base64 without "=". A registry entry
// "token_storage_scopes" lists the scopes that hold credentials. An empty
// stored value reads as absent. Saves and
// deletes run one after another, so the registry bookkeeping of concurrent
// operations (a logout's three deletes) never loses an update.
class SecureTokenStorage : public TokenStorage {
public:
    static constexpr auto registryKey = "token_storage_scopes";

    explicit SecureTokenStorage(std::shared_ptr<SecureStore> store);

    QCoro::Task<void> saveToken(QString scope, QString email, QString apiKey) override;
    QCoro::Task<std::optional<QString>> getToken(QString scope) override;
    QCoro::Task<void> deleteToken(QString scope) override;
    QCoro::Task<void> saveSessionIdCookie(QString scope, QString sessionId) override;
    QCoro::Task<std::optional<QString>> getSessionId(QString scope) override;
    QCoro::Task<void> deleteSessionId(QString scope) override;
    QCoro::Task<void> saveCsrfTokenCookie(QString scope, QString csrfToken) override;
    QCoro::Task<std::optional<QString>> getCsrftoken(QString scope) override;
    QCoro::Task<void> deleteCsrfToken(QString scope) override;

    static QString buildKey(const QString& name, const QString& scope);
    static QString encodeScope(const QString& scope);

private:
    QCoro::Task<std::optional<QString>> read(QString name, QString scope);
    QCoro::Task<void> save(QString name, QString scope, QString value);
    QCoro::Task<void> remove(QString name, QString scope);
    QCoro::Task<QStringList> loadScopes();
    QCoro::Task<void> persistScopes(const QStringList& scopes);
    QCoro::Task<void> registerScope(const QString& scope);
    QCoro::Task<void> unregisterScope(const QString& scope);
    QCoro::Task<void> pruneScope(const QString& scope);

    std::shared_ptr<SecureStore> m_store;
    AsyncMutex m_writes;
};
