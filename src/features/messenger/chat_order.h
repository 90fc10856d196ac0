#pragma once

#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "domain/chats/entities/chat_entity.h"

#include <QList>
#include <QString>

// The two sorting preferences of the chat list.
struct ChatSortPreferences {
    bool prioritizePersonalUnread = false;
    bool prioritizeUnmutedUnreadChannels = false;

    friend bool operator==(const ChatSortPreferences&, const ChatSortPreferences&) = default;
};

// The order of the chat list and its search. Unpinned chats go by the
// preferences first (unread personal chats, then unread unmuted channels,
// each when its preference is on), then by date: one key after another, so
// that three chats never form a cycle and a chat placed alone lands where a
// whole sort would put it.
class ChatOrder {
public:
    // Negative when a goes first: a present record before an absent one; the
    // smaller order index; one with an index before one without; then the
    // later update time (absent counts as the epoch).
    static int comparePinnedMeta(const PinnedChatEntity* a, const PinnedChatEntity* b);

    // Pinned chats (those named in `pins`, a later record of a chat replacing
    // an earlier one) first, with isPinned rewritten on every chat.
    static QList<ChatEntity> sorted(const QList<ChatEntity>& chats, const QList<PinnedChatEntity>& pins,
                                    ChatSortPreferences preferences);

    // Whether `a` goes before `b` within one section of the list (pinned
    // chats with their records, or two unpinned chats with null records), by
    // the keys of sorted(); false for equal keys.
    static bool goesBefore(const ChatEntity& a, const PinnedChatEntity* aPin, const ChatEntity& b,
                           const PinnedChatEntity* bPin, ChatSortPreferences preferences);

    // The chats whose lower-cased title contains the lower-cased query, in
    // list order; the query is expected trimmed and non-empty.
    static QList<ChatEntity> search(const QList<ChatEntity>& chats, const QString& query);
};
