#pragma once

#include "services/token_storage/secure_store.h"

#include <QHash>
#include <memory>

// Keeps what the secure store read or was given, so that the credentials
// every request carries (token, session id, CSRF token: three reads, most of
// them of absent keys) cost a look-up instead of a round trip to the
// platform's keyring each. Only this process changes its entries; a change
// made past it (another program editing the keyring) is seen at the next
// start. Failures are not kept: the next read asks the store again.
class CachedSecureStore : public SecureStore {
public:
    explicit CachedSecureStore(std::shared_ptr<SecureStore> store);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QCoro::Task<void> change(QString key, std::optional<QString> value);
    void settle(const QString& key);

    std::shared_ptr<SecureStore> m_store;
    QHash<QString, std::optional<QString>> m_known;
    // Counts the changes begun per key: a read or change that finishes after
    // a later change began keeps nothing, as its value may be the older one.
    QHash<QString, quint64> m_changes;
    // Changes under way per key.
    QHash<QString, int> m_changing;
};
