/*
 * Keeps a list in order of use and an index of iterators into it, so look-up, promotion and
 * eviction need no walk.
 */
#include "core/utils/lru_byte_cache.h"

std::optional<QByteArray> LruByteCache::take(const QString& key)
{
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return std::nullopt;
    // Splicing relinks the node without moving it, so the iterators in the index stay valid.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->second;
}

void LruByteCache::put(const QString& key, QByteArray bytes)
{
    if (const auto found = m_index.find(key); found != m_index.end()) {
        found->second->second = std::move(bytes);
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return;
    }
    while (!m_entries.empty() && int(m_entries.size()) >= m_capacity) {
        // The index goes first, because its key is read from the entry about to be popped.
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
    m_entries.emplace_front(key, std::move(bytes));
    m_index.emplace(key, m_entries.begin());
}
