/*
 * Keeps the current organization's base URL and id in one shared object, so static callers and QML
 * bindings read the same values. Setters signal only real changes, and init goes through them too,
 * so bindings made before the stored values are read still update.
 */
#include "core/config/app_constants.h"

#include "core/config/preferences_store.h"

AppConstants& AppConstants::notifier()
{
    // Built on the first call and kept until the process ends.
    static AppConstants instance;
    return instance;
}

QString AppConstants::baseUrl()
{
    return notifier().m_baseUrl;
}

void AppConstants::setBaseUrl(const QString& value)
{
    AppConstants& self = notifier();
    if (self.m_baseUrl == value)
        return;
    // Stored before the signal, so a slot that reads the value back gets the new one.
    self.m_baseUrl = value;
    Q_EMIT self.baseUrlChanged();
}

std::optional<qint64> AppConstants::selectedOrganizationId()
{
    return notifier().m_selectedOrganizationId;
}

qint64 AppConstants::selectedOrganizationIdOrNone()
{
    // QML gets a plain number, so an absent id becomes -1.
    return notifier().m_selectedOrganizationId.value_or(-1);
}

void AppConstants::setSelectedOrganizationId(std::optional<qint64> value)
{
    AppConstants& self = notifier();
    if (self.m_selectedOrganizationId == value)
        return;
    self.m_selectedOrganizationId = value;
    Q_EMIT self.selectedOrganizationIdChanged();
}

const QList<UnicodeEmojiDisplay>& AppConstants::popularEmojis()
{
    static const QList<UnicodeEmojiDisplay> emojis{
        {QStringLiteral(":thumbs_up:"), QStringLiteral("1F44D")},
        {QStringLiteral(":heart:"), QStringLiteral("2764")},
        {QStringLiteral(":joy:"), QStringLiteral("1F602")},
        {QStringLiteral(":open_mouth:"), QStringLiteral("1F62E")},
        {QStringLiteral(":cry:"), QStringLiteral("1F622")},
        {QStringLiteral(":clap:"), QStringLiteral("1F44F")},
    };
    return emojis;
}

QCoro::Task<void> AppConstants::init(PreferencesStore& preferences)
{
    const QString storedBaseUrl = preferences.getString(QString::fromLatin1(baseUrlKey)).value_or(QString()).trimmed();
    // The URL is set before the id, so listeners to the id change already read the matching URL.
    setBaseUrl(storedBaseUrl);
    setSelectedOrganizationId(preferences.getInt(QString::fromLatin1(selectedOrganizationIdKey)));
    co_return;
}
