#pragma once

#include <QString>
#include <optional>

// The key-value preference store of small settings. Values are kept as text:
// an int or bool stored as text that does not parse reads as absent. Writes
// report whether they reached the store.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;

    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool setInt(const QString& key, qint64 value);
    bool setBool(const QString& key, bool value);
};
