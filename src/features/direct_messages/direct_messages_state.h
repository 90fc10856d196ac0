#pragma once

#include "domain/channels/entities/group_chat_entity.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/users/entities/dm_user_entity.h"

#include <QList>

// The user lists of the create-chat dialogs and what the latest direct
// messages tell about them.
struct DirectMessagesState {
    bool isUsersPending = false;
    QList<DmUserEntity> users;                   // ranked once the load ends
    QList<DmUserEntity> filteredUsers;           // matching the search, in the order of users
    QList<DmUserEntity> recentDmsUsers;          // latest message first
    QList<DmUserEntity> filteredRecentDmsUsers;  // matching the search
    QList<MessageEntity> unreadMessages;         // the unread among allMessages
    QList<MessageEntity> allMessages;            // the loaded direct messages, in reply order
    QList<qint64> typingUsers;
    QList<GroupChatEntity> groupChats;           // ranked

    // Every state counts as a change: the records compare by user alone, so a
    // new unread set or presence would otherwise go unseen.
    bool operator==(const DirectMessagesState&) const { return false; }
};
