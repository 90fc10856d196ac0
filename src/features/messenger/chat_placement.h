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
    // isPinned from the pins. One moving chat shifts only the rows it passes.
    void place(QList<ChatEntity>& chats, const QList<qint64>& chatIds, MessengerIndexes& indexes) const;

private:
    struct Moving {
        qsizetype from = 0;
        const PinnedChatEntity* pin = nullptr;
        qsizetype to = 0;  // insertion point among the rows that stay
    };

    const PinnedChatEntity* pinOf(qint64 chatId) const;
    // Where the row `moving.from` goes among the rows that stay (all but the
    // sorted `removedRows`, in order); ties keep the present order.
    qsizetype insertionPoint(const QList<ChatEntity>& chats, const Moving& moving,
                             const std::vector<qsizetype>& removedRows) const;
    void placeSeveral(QList<ChatEntity>& chats, std::vector<Moving>& moving,
                      const std::vector<qsizetype>& removedRows, MessengerIndexes& indexes) const;

    const QList<PinnedChatEntity>& m_pins;
    ChatSortPreferences m_preferences;
};
