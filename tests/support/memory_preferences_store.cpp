/*
 * Keeps preferences in a hash and sends both kinds of change through one check that counts them
 * and can refuse them.
 */
#include "support/memory_preferences_store.h"

std::optional<QString> MemoryPreferencesStore::getString(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

// After failWritesAfter(2) two writes pass, taking the count to 0, and later ones fail. A negative
// count is never lowered, so it sets no limit.
bool MemoryPreferencesStore::allowWrite()
{
    if (m_writesLeft == 0)
        return false;
    if (m_writesLeft > 0)
        --m_writesLeft;
    ++m_writes;
    return true;
}

bool MemoryPreferencesStore::setString(const QString& key, const QString& value)
{
    if (!allowWrite())
        return false;
    m_values.insert(key, value);
    return true;
}

bool MemoryPreferencesStore::remove(const QString& key)
{
    if (!allowWrite())
        return false;
    // Removing an absent key still counts as a write and succeeds.
    m_values.remove(key);
    return true;
}

bool MemoryPreferencesStore::contains(const QString& key) const
{
    return m_values.contains(key);
}
