/*
 * Keeps the built text tables and switches the current language. A chosen language, the device
 * language and a device change while following take the same path: ensureBuilt() first, then
 * makeCurrent(). Device changes arrive as LocaleChange events on the application object.
 */
#include "i18n/locale_settings.h"

#include "core/utils/spawn_guarded.h"
#include "i18n/app_locale_utils.h"
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QEvent>

LocaleSettings& LocaleSettings::instance()
{
    static LocaleSettings* settings = new LocaleSettings(); // lives until the process ends
    return *settings;
}

namespace {

// Dates and numbers that Qt formats itself follow the interface language,
// not the platform's locale.
void followInQt(AppLocale locale)
{
    QLocale::setDefault(QLocale(languageCode(locale)));
}

} // namespace

LocaleSettings::LocaleSettings() : m_deviceLocale([] { return QLocale::system(); })
{
    // English is built synchronously and never removed, so currentTranslations() has a fallback
    // from the start.
    m_tables[AppLocale::en] = buildTranslationsSync(AppLocale::en);
    followInQt(m_current);
    // The application object must exist before the first instance() call, or no filter is
    // installed and LocaleChange events do not arrive here.
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

std::shared_ptr<const Translations> LocaleSettings::currentTranslations() const
{
    auto table = translations(m_current);
    return table ? table : m_tables.at(AppLocale::en);
}

std::shared_ptr<const Translations> LocaleSettings::translations(AppLocale locale) const
{
    auto it = m_tables.find(locale);
    return it == m_tables.end() ? nullptr : it->second;
}

QCoro::Task<void> LocaleSettings::ensureBuilt(AppLocale locale)
{
    if (m_tables.count(locale) || m_building.contains(int(locale)))
        co_return;
    // The mark keeps a second call from starting the same build while this one is awaited.
    m_building.insert(int(locale));
    auto table = co_await buildTranslations(locale);
    m_tables[locale] = std::move(table);
    m_building.remove(int(locale));
}

void LocaleSettings::makeCurrent(AppLocale locale, bool followDevice)
{
    m_followDevice = followDevice;
    const bool changed = m_current != locale;
    // The new language is stored before the signal, so a slot that asks for currentTranslations()
    // gets the new table.
    m_current = locale;
    followInQt(locale);
    if (changed)
        Q_EMIT localeChanged(locale);
}

QCoro::Task<AppLocale> LocaleSettings::setLocale(AppLocale locale)
{
    co_await ensureBuilt(locale);
    makeCurrent(locale, false);
    co_return locale;
}

QCoro::Task<AppLocale> LocaleSettings::useDeviceLocale()
{
    const AppLocale locale = AppLocaleUtils::instance().fromDeviceLocale(m_deviceLocale());
    co_await ensureBuilt(locale);
    makeCurrent(locale, true);
    co_return locale;
}

void LocaleSettings::setDeviceLocaleSource(std::function<QLocale()> source)
{
    m_deviceLocale = source ? std::move(source) : [] { return QLocale::system(); };
}

void LocaleSettings::resetToDefaults()
{
    m_followDevice = false;
    m_deviceLocale = [] { return QLocale::system(); };
    makeCurrent(AppLocale::en, false);
}

void LocaleSettings::onDeviceLocalesChanged(const QList<QLocale>& preferred)
{
    if (!m_followDevice)
        return;
    const AppLocale locale = AppLocaleUtils::instance().fromPreferredLocales(preferred);
    // The lambda takes its values as parameters because a coroutine copies those into its frame,
    // while captures would die with the lambda object.
    spawnGuarded(
        [](LocaleSettings* self, AppLocale target) -> QCoro::Task<void> {
            co_await self->ensureBuilt(target);
            // Following may have ended during the wait, for example through setLocale(), and a
            // chosen language must not be overwritten.
            if (self->m_followDevice)
                self->makeCurrent(target, true);
        }(this, locale),
        QStringLiteral("LocaleSettings.onDeviceLocalesChanged"));
}

bool LocaleSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        onDeviceLocalesChanged({m_deviceLocale()});
    return QObject::eventFilter(watched, event);
}
