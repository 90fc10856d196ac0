/*
 * Keeps the notification sound in step with the preferences store and passes language changes on
 * to a callback. load() has to run first: it fills the selection and opens chooseSound(), which
 * writes to the store before it touches memory, then signals and plays. setLanguage() shares none
 * of that state and works without load().
 */
#include "features/profile/profile_preferences.h"

#include "core/config/preferences_store.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "services/notifications/i_sound_player.h"

ProfilePreferences::ProfilePreferences(std::shared_ptr<PreferencesStore> preferences,
                                       std::shared_ptr<ISoundPlayer> player, LocaleSwitch switchLocale,
                                       QObject* parent)
    : QObject(parent), m_preferences(std::move(preferences)), m_player(std::move(player)),
      m_switchLocale(std::move(switchLocale))
{
}

ProfilePreferences::~ProfilePreferences() = default;

void ProfilePreferences::load()
{
    m_selected = m_preferences->getString(QString::fromLatin1(soundKey)).value_or(QString::fromLatin1(defaultSound));
    m_loaded = true;
    Q_EMIT changed();
}

void ProfilePreferences::chooseSound(const QString& sound)
{
    if (!m_loaded)
        return;
    if (!m_preferences->setString(QString::fromLatin1(soundKey), sound))
        return;
    m_selected = sound;
    Q_EMIT changed();
    preview();
}

void ProfilePreferences::preview()
{
    if (!m_player)
        return;
    // Whatever play() throws has to stop here, because chooseSound() calls this after the choice
    // is already stored and signalled.
    try {
        m_player->play(m_selected);
    } catch (...) {
        // A preview is never worth a message on screen.
        DebugInspection::report(QStringLiteral("ProfilePreferences.preview"), std::current_exception());
    }
}

void ProfilePreferences::setLanguage(const QString& code)
{
    const std::optional<AppLocale> locale = appLocaleFromLanguageCode(code);
    // Calling an empty std::function would throw, so a missing callback is ruled out together with
    // an unknown code.
    if (!locale || !m_switchLocale)
        return;
    spawnGuarded(m_switchLocale(*locale), QStringLiteral("ProfilePreferences.setLanguage"));
}
