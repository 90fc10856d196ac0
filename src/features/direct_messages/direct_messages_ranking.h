#pragma once

#include "domain/channels/entities/group_chat_entity.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/users/entities/dm_user_entity.h"

#include <QList>
#include <QString>

// The pure steps of the direct-message users holder.
namespace DirectMessagesRanking {

// Unread count (larger first), active, idle, offline, then full name by
// UTF-16 code units (upper-case before lower-case).
QList<DmUserEntity> sortUsers(QList<DmUserEntity> users);
// New records with the unread one-to-one messages of each sender. An unread
// private message without a recipient list raises StateError.
QList<DmUserEntity> mapUnreadToUsers(const QList<MessageEntity>& messages, const QList<DmUserEntity>& users);
// Group conversations (more than two recipients) with their unread counts,
// by count (larger first), then the members' names joined with ", ".
QList<GroupChatEntity> buildGroupChatsFromMessages(const QList<MessageEntity>& messages);
// Senders of the private messages by their latest message, newest first,
// as the records among `users`.
QList<DmUserEntity> recentPartners(const QList<MessageEntity>& messages, const QList<DmUserEntity>& users);
// The records whose lower-cased full name or e-mail contains the
// lower-cased query; all of them for "".
QList<DmUserEntity> matching(const QList<DmUserEntity>& users, const QString& query);

} // namespace DirectMessagesRanking
