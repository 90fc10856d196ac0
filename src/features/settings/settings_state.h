/*
 * Plain value whose equality lets an unchanged save go unsignalled.
 */
#pragma once

// The two chat-sorting preferences.
struct SettingsState {
    bool prioritizePersonalUnread = false;
    bool prioritizeUnmutedUnreadChannels = false;

    bool operator==(const SettingsState&) const = default;
};
