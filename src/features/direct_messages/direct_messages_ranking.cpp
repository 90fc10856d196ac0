/*
 * Groups and orders direct messages and their users for display. Each function works only on its
 * arguments and returns a new list, so nothing is remembered between calls. The ranking in
 * sortUsers reads the unread sets that mapUnreadToUsers fills, so the mapping has to run first for
 * new messages to affect the order. The recipient count separates the two kinds of conversation:
 * exactly two goes to a user, more than two to a group, so no message is counted in both.
 */
#include "features/direct_messages/direct_messages_ranking.h"

#include "core/utils/group_chat_utils.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

// Smaller ranks sort first. Offline shares the final return with any value outside the
// enumerators.
int presenceRank(PresenceStatus status)
{
    switch (status) {
    case PresenceStatus::active:
        return 0;
    case PresenceStatus::idle:
        return 1;
    case PresenceStatus::offline:
        break;
    }
    return 2;
}

bool isUnreadDirect(const MessageEntity& message)
{
    return message.type == MessageType::private_ && message.isUnread();
}

QList<qint64> recipientIds(const QList<RecipientEntity>& recipients)
{
    QList<qint64> ids;
    ids.reserve(recipients.size());
    for (const RecipientEntity& recipient : recipients)
        ids << recipient.userId;
    return ids;
}

// Relies on the members being sorted already, so that the text does not depend on the order in
// which a message listed them.
QString joinedNames(const GroupChatEntity& group)
{
    QStringList names;
    for (const RecipientEntity& member : group.members)
        names << member.fullName;
    return names.join(QStringLiteral(", "));
}

} // namespace

namespace DirectMessagesRanking {

QList<DmUserEntity> sortUsers(QList<DmUserEntity> users)
{
    // A later criterion counts only when the earlier ones tie: 3 unread and offline precedes 1
    // unread and active. Users equal in all three keep their incoming order.
    std::stable_sort(users.begin(), users.end(), [](const DmUserEntity& a, const DmUserEntity& b) {
        if (a.unreadMessages.size() != b.unreadMessages.size())
            return a.unreadMessages.size() > b.unreadMessages.size();
        if (presenceRank(a.presenceStatus) != presenceRank(b.presenceStatus))
            return presenceRank(a.presenceStatus) < presenceRank(b.presenceStatus);
        return a.fullName < b.fullName;
    });
    return users;
}

QList<DmUserEntity> mapUnreadToUsers(const QList<MessageEntity>& messages, const QList<DmUserEntity>& users)
{
    QHash<qint64, OrderedIdSet> unreadBySender;
    for (const MessageEntity& message : messages) {
        // The unread check comes first, so recipients() is not called for read or channel
        // messages.
        if (isUnreadDirect(message) && message.displayRecipient.recipients().size() == 2)
            unreadBySender[message.senderId].insert(message.id);
    }
    QList<DmUserEntity> mapped;
    mapped.reserve(users.size());
    for (DmUserEntity user : users) {
        // A user without unread messages gets an empty set, which replaces whatever the record
        // held before. Senders missing from the users are dropped.
        user.unreadMessages = unreadBySender.value(user.userId);
        mapped.append(std::move(user));
    }
    return mapped;
}

// The first message with a given membership key creates the group, and later ones only add to its
// count. Three messages, two of them unread, give one group with a count of 2; read messages alone
// still give a group with 0.
QList<GroupChatEntity> buildGroupChatsFromMessages(const QList<MessageEntity>& messages)
{
    QList<GroupChatEntity> groups;
    QHash<QString, qsizetype> indexByKey;
    for (const MessageEntity& message : messages) {
        if (message.type != MessageType::private_ || !message.displayRecipient.isDirect())
            continue;
        const QList<RecipientEntity>& recipients = message.displayRecipient.recipients();
        if (recipients.size() <= 2)
            continue;
        const QList<qint64> ids = recipientIds(recipients);
        const QString key = GroupChatUtils::buildMembershipKey(ids);
        const int unread = message.isUnread() ? 1 : 0;
        if (const auto found = indexByKey.constFind(key); found != indexByKey.constEnd()) {
            groups[*found].unreadCount += unread;
            continue;
        }
        QList<RecipientEntity> members = recipients;
        std::stable_sort(members.begin(), members.end(),
                         [](const RecipientEntity& a, const RecipientEntity& b) { return a.fullName < b.fullName; });
        // The size before the append is the index the new group will get, so this line must stay
        // ahead of the append.
        indexByKey.insert(key, groups.size());
        groups.append(GroupChatEntity{GroupChatUtils::computeGroupIdFromUserIds(ids), std::move(members), unread});
    }
    // Reorders the groups, so the positions in indexByKey no longer hold after this.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupChatEntity& a, const GroupChatEntity& b) {
        if (a.unreadCount != b.unreadCount)
            return a.unreadCount > b.unreadCount;
        return joinedNames(a) < joinedNames(b);
    });
    return groups;
}

QList<DmUserEntity> recentPartners(const QList<MessageEntity>& messages, const QList<DmUserEntity>& users)
{
    QHash<qint64, qsizetype> userIndex;
    for (qsizetype i = 0; i < users.size(); ++i)
        userIndex.insert(users.at(i).userId, i);
    QHash<qint64, qint64> latest;
    QList<qint64> partners;
    for (const MessageEntity& message : messages) {
        if (message.type != MessageType::private_)
            continue;
        message.displayRecipient.recipients();  // a private message names its recipients
        const auto found = latest.find(message.senderId);
        // A sender enters the partners once, at first sight, and then only the timestamp rises.
        // Times 10, 30 and 20 leave 30, so the messages may come in any order.
        if (found == latest.end()) {
            latest.insert(message.senderId, message.timestamp);
            partners << message.senderId;
        } else if (message.timestamp > *found) {
            *found = message.timestamp;
        }
    }
    // Sorting the separate list, not the hash, keeps equal timestamps in first-seen order.
    std::stable_sort(partners.begin(), partners.end(),
                     [&](qint64 a, qint64 b) { return latest.value(a) > latest.value(b); });
    QList<DmUserEntity> recent;
    for (const qint64 partner : partners) {
        if (const auto index = userIndex.constFind(partner); index != userIndex.constEnd())
            recent.append(users.at(*index));
    }
    return recent;
}

QList<DmUserEntity> matching(const QList<DmUserEntity>& users, const QString& query)
{
    if (query.isEmpty())
        return users;
    const QString needle = query.toLower();
    QList<DmUserEntity> found;
    for (const DmUserEntity& user : users) {
        if (user.fullName.toLower().contains(needle) || user.email.toLower().contains(needle))
            found.append(user);
    }
    return found;
}

} // namespace DirectMessagesRanking
