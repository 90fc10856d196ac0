#pragma once

#include "core/config/preferences_store.h"

#include <QHash>

// A preference store in memory whose writes can be made to fail.
class MemoryPreferencesStore : public PreferencesStore {
public:
    std::optional<QString> getString(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    bool contains(const QString& key) const override;

    // Writes after this many more successes fail (-1: never).
    void failWritesAfter(int successes) { m_writesLeft = successes; }
    int writeCount() const { return m_writes; }

private:
    bool allowWrite();

    QHash<QString, QString> m_values;
    int m_writesLeft = -1;
    int m_writes = 0;
};
