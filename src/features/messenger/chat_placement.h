#pragma once

#include "features/messenger/chat_order.h"

#include <QList>
#include <vector>

class MessengerIndexes;

// Puts the chats whose rank changed back where a full sort would put them,
// without sorting: every other row is in order already, so each moved chat
// finds its place by a binary search, and chats of equal keys keep their
// present order as a stable sort keeps it. The indexes follow the rows.
class ChatPlacement {
public:
    ChatPlacement(const QList<PinnedChatEntity>& pins, ChatSortPreferences preferences);

    // Moves the rows of `chatIds` (absent ids are skipped), rewriting their
    // isPinned from the pins.
    void place(QList<ChatEntity>& chats, const QList<qint64>& chatIds, MessengerIndexes& indexes) const;

private:
    struct Moving {
        qsizetype from = 0;
        ChatEntity chat;
        const PinnedChatEntity* pin = nullptr;
        qsizetype to = 0;  // insertion point among the rows that stay
    };

    const PinnedChatEntity* pinOf(qint64 chatId) const;
    // Where `moving` goes among `rest` (the rows that stay, in order); the
    // sorted `from` rows of every moving chat map a row of `rest` back to its
    // present place for the tie-break.
    qsizetype insertionPoint(const QList<ChatEntity>& rest, const Moving& moving,
                             const std::vector<qsizetype>& removedRows) const;

    const QList<PinnedChatEntity>& m_pins;
    ChatSortPreferences m_preferences;
};
