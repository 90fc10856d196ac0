/*
 * Answers questions about the state by computing them from its lists on each call; nothing is
 * cached. visibleChats falls back to folderChats, which falls back to the whole chat list.
 */
#include "features/messenger/messenger_state.h"

const MessengerState& MessengerState::initial()
{
    static const MessengerState state;
    return state;
}

std::optional<qint64> MessengerState::mySelfChatId() const
{
    if (!selfUser)
        return std::nullopt;
    for (const ChatEntity& chat : chats) {
        if (chat.dmIds && chat.dmIds->size() == 1 && chat.dmIds->first() == selfUser->userId)
            return chat.chatId;
    }
    return std::nullopt;
}

int MessengerState::mentionsUnreadCount() const
{
    int count = 0;
    for (const MessagePtr& message : messages) {
        if (message->isUnread() && message->isMentioned())
            ++count;
    }
    return count;
}

const FolderEntity* MessengerState::selectedFolder() const
{
    // With no folders the default index 0 fails the size check and gives null. The pointer refers
    // into folders and lasts only while that list is unchanged.
    return selectedFolderIndex >= 0 && selectedFolderIndex < folders.size() ? &folders[selectedFolderIndex] : nullptr;
}

QList<ChatEntity> MessengerState::folderChats() const
{
    if (!filteredChatIds)
        return chats;
    QList<ChatEntity> members;
    for (const ChatEntity& chat : chats) {
        if (filteredChatIds->contains(chat.chatId))
            members.append(chat);
    }
    return members;
}

QList<ChatEntity> MessengerState::visibleChats() const
{
    // A search without hits is an engaged, empty list and is shown as empty, not replaced by the
    // folder.
    return filteredChats ? *filteredChats : folderChats();
}
