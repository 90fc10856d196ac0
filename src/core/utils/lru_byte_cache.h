#pragma once

#include <QByteArray>
#include <QString>
#include <list>
#include <optional>
#include <unordered_map>

// Bytes by key, dropping the least recently used entry beyond its capacity.
// A read moves the entry to the newest place.
class LruByteCache {
public:
    explicit LruByteCache(int capacity) : m_capacity(capacity) {}

    std::optional<QByteArray> take(const QString& key);
    void put(const QString& key, QByteArray bytes);
    bool contains(const QString& key) const { return m_index.count(key) > 0; }
    void clear()
    {
        m_index.clear();
        m_entries.clear();
    }
    int size() const { return int(m_index.size()); }
    int capacity() const { return m_capacity; }

private:
    using Entry = std::pair<QString, QByteArray>;
    int m_capacity;
    std::list<Entry> m_entries; // newest first
    std::unordered_map<QString, std::list<Entry>::iterator> m_index;
};
