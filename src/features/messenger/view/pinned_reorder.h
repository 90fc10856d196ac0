#pragma once

#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "domain/chats/entities/chat_entity.h"
#include "features/messenger/pinned_chat_order_update.h"

#include <QList>

// The pin-order edit list and the order records a drop produces.
class PinnedReorder {
public:
    struct Result {
        QList<ChatEntity> chats;
        QList<PinnedChatOrderUpdate> updates;
    };

    // The shown chats that are pinned in the folder, in pin order (equal
    // pins keep their list order); without pin records, the chats flagged
    // as pinned.
    static QList<ChatEntity> pinnedChatsForEdit(const QList<ChatEntity>& chats, const QList<PinnedChatEntity>& pinned);
    // The list after a drop; `newIndex` counts before the moved row leaves.
    static Result handleReorder(const QList<ChatEntity>& chats, const QList<PinnedChatEntity>& pinned, int oldIndex,
                                int newIndex);
    // One record per pinned chat of the list, its place as the order index;
    // a chat without a pin takes its place but gets no record.
    static QList<PinnedChatOrderUpdate> buildPinnedOrderUpdates(const QList<ChatEntity>& chats,
                                                                const QList<PinnedChatEntity>& pinned);
};
