/*
 * Picks and sorts the pinned chats for editing, then turns a drop into a new list and the order
 * records to go with it. handleReorder() moves the row first and numbers the pins from the moved
 * list. Everything works on copies, so the caller's lists stay untouched.
 */
#include "features/messenger/view/pinned_reorder.h"

#include "features/messenger/chat_order.h"

#include <QHash>
#include <algorithm>

namespace {

// The pointers refer to the caller's list, which must outlive the map unchanged. If a chat has two
// pins, the later one wins.
QHash<qint64, const PinnedChatEntity*> byChatId(const QList<PinnedChatEntity>& pinned)
{
    QHash<qint64, const PinnedChatEntity*> map;
    for (const PinnedChatEntity& pin : pinned)
        map.insert(pin.chatId, &pin);
    return map;
}

} // namespace

QList<ChatEntity> PinnedReorder::pinnedChatsForEdit(const QList<ChatEntity>& chats,
                                                    const QList<PinnedChatEntity>& pinned)
{
    QList<ChatEntity> result;
    if (pinned.isEmpty()) {
        std::copy_if(chats.begin(), chats.end(), std::back_inserter(result),
                     [](const ChatEntity& chat) { return chat.isPinned; });
        return result;
    }
    const QHash<qint64, const PinnedChatEntity*> pins = byChatId(pinned);
    std::copy_if(chats.begin(), chats.end(), std::back_inserter(result),
                 [&pins](const ChatEntity& chat) { return pins.contains(chat.chatId); });
    // Both lookups find a pin, because the copy above kept only chats that have one.
    std::stable_sort(result.begin(), result.end(), [&pins](const ChatEntity& a, const ChatEntity& b) {
        return ChatOrder::comparePinnedMeta(pins.value(a.chatId), pins.value(b.chatId)) < 0;
    });
    return result;
}

PinnedReorder::Result PinnedReorder::handleReorder(const QList<ChatEntity>& chats,
                                                   const QList<PinnedChatEntity>& pinned, int oldIndex, int newIndex)
{
    // A bad oldIndex returns the list unchanged and no updates.
    Result result{chats, {}};
    if (oldIndex < 0 || oldIndex >= chats.size())
        return result;
    const ChatEntity moved = result.chats.takeAt(oldIndex);
    // Taking the row out shifts later ones up by one. In A, B, C, D a move from 0 to 2 gives
    // target 1: B, A, C, D.
    const int target = oldIndex < newIndex ? newIndex - 1 : newIndex;
    result.chats.insert(std::clamp<qsizetype>(target, 0, result.chats.size()), moved);
    result.updates = buildPinnedOrderUpdates(result.chats, pinned);
    return result;
}

QList<PinnedChatOrderUpdate> PinnedReorder::buildPinnedOrderUpdates(const QList<ChatEntity>& chats,
                                                                    const QList<PinnedChatEntity>& pinned)
{
    QList<PinnedChatOrderUpdate> updates;
    if (chats.isEmpty() || pinned.isEmpty())
        return updates;
    const QHash<qint64, const PinnedChatEntity*> pins = byChatId(pinned);
    // With pins for A and C only, the list A, B, C yields the indexes 0 and 2.
    for (qsizetype i = 0; i < chats.size(); ++i) {
        if (const PinnedChatEntity* pin = pins.value(chats.at(i).chatId))
            updates.append({pin->id, qint64(i)});
    }
    return updates;
}
