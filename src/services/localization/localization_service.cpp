#include "services/localization/localization_service.h"

#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/errors/state_error.h"
#include "core/errors/storage_error.h"
#include "core/utils/spawn_guarded.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

namespace {

// Qt formats dates per QLocale on demand; there is nothing to prepare, but
// the step stays so the order of the switch is the same everywhere.
QCoro::Task<void> prepareDateFormatting()
{
    co_return;
}

} // namespace

QCoro::Task<void> LocalizationService::init()
{
    if (m_preferences)
        throw StateError(QStringLiteral("LocalizationService.init: the preference store is already set"));
    m_preferences = DependencyContainer::current().get<PreferencesStore>();

    const auto stored = m_preferences->getString(QString::fromLatin1(localeKey));
    // Only "en" and "ru" are ever written; anything else counts as absent.
    const auto locale = stored ? appLocaleFromLanguageCode(*stored) : std::nullopt;
    if (locale)
        spawnGuarded(LocaleSettings::instance().setLocale(*locale), QStringLiteral("LocaleSettings.setLocale"));
    else
        spawnGuarded(LocaleSettings::instance().useDeviceLocale(), QStringLiteral("LocaleSettings.useDeviceLocale"));
    co_await prepareDateFormatting();
}

QCoro::Task<void> LocalizationService::setLocale(AppLocale locale)
{
    if (!m_preferences)
        throw StateError(QStringLiteral("LocalizationService.setLocale before init"));
    if (!m_preferences->setString(QString::fromLatin1(localeKey), languageCode(locale)))
        throw StorageError(QStringLiteral("Could not store the language \"%1\"").arg(languageCode(locale)));
    spawnGuarded(LocaleSettings::instance().setLocale(locale), QStringLiteral("LocaleSettings.setLocale"));
    co_await prepareDateFormatting();
}
