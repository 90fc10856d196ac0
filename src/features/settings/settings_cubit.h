#pragma once

#include "core/state/cubit.h"
#include "features/settings/settings_state.h"

#include <memory>

class PreferencesStore;

// Holds the chat-sorting preferences, read when built and stored by
// saveChatSortingSettings. A failed write throws StorageError and emits
// nothing (a failure of the second key leaves the first one written).
class SettingsCubit : public Cubit<SettingsState> {
    Q_OBJECT
    Q_PROPERTY(bool prioritizePersonalUnread READ prioritizePersonalUnread NOTIFY stateChanged)
    Q_PROPERTY(bool prioritizeUnmutedUnreadChannels READ prioritizeUnmutedUnreadChannels NOTIFY stateChanged)
public:
    static constexpr const char* personalKey = "prioritizePersonalUnread";
    static constexpr const char* unmutedKey = "prioritizeUnmutedUnreadChannels";

    explicit SettingsCubit(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // Writes both keys and emits, even when the values are unchanged (an equal
    // state is not signalled again).
    QCoro::Task<void> saveChatSortingSettings(bool prioritizePersonalUnread, bool prioritizeUnmutedUnreadChannels);

    bool prioritizePersonalUnread() const { return state().prioritizePersonalUnread; }
    bool prioritizeUnmutedUnreadChannels() const { return state().prioritizeUnmutedUnreadChannels; }

    // Fire-and-forget form for the views; failures reach the debug hook.
    Q_INVOKABLE void save(bool prioritizePersonalUnread, bool prioritizeUnmutedUnreadChannels);

private:
    std::shared_ptr<PreferencesStore> m_preferences;
};
