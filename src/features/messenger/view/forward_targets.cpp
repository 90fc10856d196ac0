/*
 * Filters the chat list by a folder's member ids and turns a selection, or the message under a
 * menu, into fetched entities. The functions keep no state of their own: the caller passes in the
 * state, the tab index and the selection on each call. Fetching is a coroutine that suspends on
 * the cubit's requests.
 */
#include "features/messenger/view/forward_targets.h"

#include "features/messages/messages_cubit.h"
#include "features/messenger/messenger_state.h"

#include <algorithm>

QList<ChatEntity> ForwardTargets::folderChats(const MessengerState& state, int tabIndex)
{
    // This also guards folders.at() below: with three folders only tabs 1 and 2 filter.
    if (tabIndex <= 0 || tabIndex >= state.folders.size())
        return state.chats;
    const OrderedIdSet& members = state.folders.at(tabIndex).folderItems;
    QList<ChatEntity> chats;
    std::copy_if(state.chats.begin(), state.chats.end(), std::back_inserter(chats),
                 [&members](const ChatEntity& chat) { return members.contains(chat.chatId); });
    return chats;
}

int ForwardTargets::tabAfterFoldersChange(int tabIndex, qsizetype folderCount)
{
    return tabIndex >= folderCount ? 0 : tabIndex;
}

// The selection is taken by value, so the coroutine's frame owns it.
QCoro::Task<QList<MessageEntity>> ForwardTargets::collectMessages(MessagesCubit* messages,
                                                                  QList<MessageEntity> selected,
                                                                  std::optional<qint64> menuMessageId)
{
    // A selection wins over the menu's message.
    if (!selected.isEmpty()) {
        QList<qint64> ids;
        for (const MessageEntity& message : selected)
            ids.append(message.id);
        QList<MessageEntity> fetched = co_await messages->getMessagesListByIds(ids);
        co_return QList<MessageEntity>(fetched);
    }
    if (menuMessageId) {
        MessageEntity message = co_await messages->getMessageById(*menuMessageId);
        co_return QList<MessageEntity>{message};
    }
    co_return QList<MessageEntity>();
}
