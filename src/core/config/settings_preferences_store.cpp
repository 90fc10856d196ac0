/*
 * Keeps the preferences in an INI file through QSettings. Both kinds of change, setting and
 * removing, end in commit(), which writes at once and reports the outcome, while reads go straight
 * to the settings object.
 */
#include "core/config/settings_preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

SettingsPreferencesStore::SettingsPreferencesStore() : SettingsPreferencesStore(defaultFilePath()) {}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    // The folder has to exist before the first commit writes; mkpath creates missing parents and
    // accepts a folder already there.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
}

QString SettingsPreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QStringLiteral("/preferences.ini");
}

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    // An invalid variant means the key is absent, which keeps it distinct from a key stored with
    // empty text.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool SettingsPreferencesStore::setString(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
    return commit();
}

bool SettingsPreferencesStore::remove(const QString& key)
{
    m_settings->remove(key);
    return commit();
}

bool SettingsPreferencesStore::contains(const QString& key) const
{
    return m_settings->contains(key);
}

QString SettingsPreferencesStore::filePath() const
{
    return m_settings->fileName();
}

bool SettingsPreferencesStore::commit()
{
    // QSettings otherwise delays its writes, and the status checked next would not yet reflect
    // this change; sync also picks up changes other processes made to the file.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
