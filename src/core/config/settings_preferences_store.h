#pragma once

#include "core/config/preferences_store.h"

#include <QSettings>
#include <memory>

// The preference store on disk: an INI file in the per-user config folder.
class SettingsPreferencesStore : public PreferencesStore {
public:
    // The store at the default place ("preferences.ini" in the app's config folder).
    SettingsPreferencesStore();
    explicit SettingsPreferencesStore(const QString& filePath);

    static QString defaultFilePath();

    std::optional<QString> getString(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    bool contains(const QString& key) const override;

    QString filePath() const;

private:
    bool commit();

    std::unique_ptr<QSettings> m_settings;
};
