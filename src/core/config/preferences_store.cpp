/*
 * Layers typed access over the text methods a subclass supplies: setters format and pass on
 * setString's result, getters parse what getString returns.
 */
#include "core/config/preferences_store.h"

std::optional<qint64> PreferencesStore::getInt(const QString& key) const
{
    const auto text = getString(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // " 42 " reads as 42, while "4.5", an empty text or a number beyond 64 bits reads as absent.
    const qint64 value = text->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const
{
    const auto text = getString(key);
    if (!text)
        return std::nullopt;
    // Matching is exact apart from outer spaces, so "True" or "1" counts as absent, not false.
    const QString value = text->trimmed();
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

bool PreferencesStore::setInt(const QString& key, qint64 value)
{
    return setString(key, QString::number(value));
}

bool PreferencesStore::setBool(const QString& key, bool value)
{
    return setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}
