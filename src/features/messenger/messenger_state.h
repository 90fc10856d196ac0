#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "domain/channels/entities/subscription_entity.h"
#include "domain/chats/entities/chat_entity.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/users/entities/user_entity.h"
#include "features/messenger/opened_section.h"

#include <QList>
#include <memory>
#include <optional>

// Messages are shared between states, never copied: a state change copies
// pointers only.
using MessagePtr = std::shared_ptr<const MessageEntity>;

// Everything the chat list, the folder rail, the pinned section and the right
// pane show. A new state is built for every change; the four optional fields
// that can be cleared are std::optional. A state has no equality (a folder
// equals another of its uuid whatever its counts, so a compared state could
// hide a change): the holder announces every state it publishes.
struct MessengerState {
    std::optional<UserEntity> selfUser;
    QList<FolderEntity> folders;
    int selectedFolderIndex = 0;
    // Not in id order: the first page, older pages behind it, live messages at the end.
    QList<MessagePtr> messages;
    // Each unread message once, in the order first seen.
    QList<MessagePtr> unreadMessages;
    // Display order: pinned chats first.
    QList<ChatEntity> chats;
    std::optional<ChatEntity> selectedChat;
    std::optional<QString> selectedTopic;
    QList<PinnedChatEntity> pinnedChats;
    // Members of the selected folder; none for the system folder.
    std::optional<OrderedIdSet> filteredChatIds;
    // The search result within the folder; none while the search text is empty.
    std::optional<QList<ChatEntity>> filteredChats;
    bool foundOldestMessage = false;
    QList<SubscriptionEntity> subscribedChannels;
    bool isFolderSaving = false;
    bool isFolderDeleting = false;
    // Members of a conversation opened by its users rather than by a row.
    OrderedIdSet usersIds;
    OpenedSection openedSection = OpenedSection::chat;

    static const MessengerState& initial();

    // The own notes chat: the first direct chat whose only member is selfUser.
    std::optional<qint64> mySelfChatId() const;
    // Loaded messages that are unread and mention the user.
    int mentionsUnreadCount() const;
    // The folder the rail shows selected; null when there is none.
    const FolderEntity* selectedFolder() const;
    // The chats of the selected folder, in display order.
    QList<ChatEntity> folderChats() const;
    // What the chat list shows: the search result, else the folder's chats.
    QList<ChatEntity> visibleChats() const;
};
