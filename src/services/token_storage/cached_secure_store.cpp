#include "services/token_storage/cached_secure_store.h"

CachedSecureStore::CachedSecureStore(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}

QCoro::Task<std::optional<QString>> CachedSecureStore::read(QString key)
{
    if (const auto known = m_known.constFind(key); known != m_known.constEnd())
        co_return *known;
    // What a read returns while a change is under way may be either value.
    const bool settled = !m_changing.contains(key);
    const quint64 changes = m_changes.value(key);
    std::optional<QString> value = co_await m_store->read(key);
    if (settled && m_changes.value(key) == changes)
        m_known.insert(key, value);
    co_return value;
}

QCoro::Task<void> CachedSecureStore::write(QString key, QString value)
{
    co_await change(std::move(key), std::move(value));
}

QCoro::Task<void> CachedSecureStore::remove(QString key)
{
    co_await change(std::move(key), std::nullopt);
}

// Until the store has taken the change the key is not known: a read then
// asks the store, and a failed change leaves whatever the store holds.
QCoro::Task<void> CachedSecureStore::change(QString key, std::optional<QString> value)
{
    const quint64 mine = ++m_changes[key];
    m_known.remove(key);
    ++m_changing[key];
    try {
        if (value)
            co_await m_store->write(key, *value);
        else
            co_await m_store->remove(key);
    } catch (...) {
        settle(key);
        throw;
    }
    settle(key);
    if (m_changes.value(key) == mine)
        m_known.insert(key, value);
}

void CachedSecureStore::settle(const QString& key)
{
    if (--m_changing[key] == 0)
        m_changing.remove(key);
}
