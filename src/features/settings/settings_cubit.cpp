/*
 * Reads the two sorting flags from the store into the initial state, and writes them back before
 * the state changes. The writing is a coroutine that throws on failure; save() runs it through
 * spawnGuarded for callers that do not await.
 */
#include "features/settings/settings_cubit.h"

#include "core/config/preferences_store.h"
#include "core/errors/storage_error.h"
#include "core/utils/spawn_guarded.h"

namespace {

SettingsState restore(const PreferencesStore& preferences)
{
    return {preferences.getBool(QString::fromLatin1(SettingsCubit::personalKey)).value_or(false),
            preferences.getBool(QString::fromLatin1(SettingsCubit::unmutedKey)).value_or(false)};
}

} // namespace

// The base class is initialised first, so restore() reads the store before the pointer is moved
// into the member. The store must not be null.
SettingsCubit::SettingsCubit(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : Cubit<SettingsState>(restore(*preferences), parent), m_preferences(std::move(preferences))
{
}

QCoro::Task<void> SettingsCubit::saveChatSortingSettings(bool prioritizePersonalUnread,
                                                         bool prioritizeUnmutedUnreadChannels)
{
    // QCoro tasks start at once and this body never suspends, so both writes are over when the
    // call returns.
    if (!m_preferences->setBool(QString::fromLatin1(personalKey), prioritizePersonalUnread))
        throw StorageError(QStringLiteral("Could not store \"%1\"").arg(QString::fromLatin1(personalKey)));
    if (!m_preferences->setBool(QString::fromLatin1(unmutedKey), prioritizeUnmutedUnreadChannels))
        throw StorageError(QStringLiteral("Could not store \"%1\"").arg(QString::fromLatin1(unmutedKey)));
    setState({prioritizePersonalUnread, prioritizeUnmutedUnreadChannels});
    co_return;
}

void SettingsCubit::save(bool prioritizePersonalUnread, bool prioritizeUnmutedUnreadChannels)
{
    spawnGuarded(saveChatSortingSettings(prioritizePersonalUnread, prioritizeUnmutedUnreadChannels),
                 QStringLiteral("SettingsCubit.saveChatSortingSettings"));
}
