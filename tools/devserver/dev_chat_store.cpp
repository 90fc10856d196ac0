/*
 * Holds the channels and messages of an organization in memory and hands out their ids. Messages
 * are appended with rising ids and looked up by binary search, so the list must stay in id order.
 * Each message carries a recipient id: its channel's, or one shared by all direct messages between
 * the same participants. The add methods return references into the lists, to be used before the
 * next addition or removal.
 */
#include "devserver/dev_chat_store.h"

#include "devserver/dev_organization.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace devserver {

Channel& ChatStore::addChannel(const QString& name, const QString& description)
{
    Channel channel{m_nextChannelId++, name, description, m_nextRecipientId++, QDateTime::currentSecsSinceEpoch(), {}};
    // The size before appending is the new channel's position. These positions stay right only
    // while channels are neither removed nor reordered.
    m_channelIndex.insert(channel.id, m_channels.size());
    m_channels.append(channel);
    return m_channels.last();
}

Channel* ChatStore::channel(qint64 id)
{
    const auto found = m_channelIndex.constFind(id);
    return found == m_channelIndex.constEnd() ? nullptr : &m_channels[*found];
}

Channel* ChatStore::channelByName(const QString& name)
{
    for (Channel& channel : m_channels) {
        // Names match regardless of case, while topics and other text are stored as given.
        if (channel.name.compare(name, Qt::CaseInsensitive) == 0)
            return &channel;
    }
    return nullptr;
}

ChatMessage& ChatStore::addStreamMessage(const Organization& organization, qint64 senderId, qint64 streamId,
                                         const QString& topic, const QString& raw, std::optional<qint64> timestamp)
{
    ChatMessage message;
    message.id = m_nextMessageId++;
    message.senderId = senderId;
    message.isStream = true;
    message.streamId = streamId;
    message.topic = topic;
    message.raw = raw;
    message.timestamp = timestamp.value_or(QDateTime::currentSecsSinceEpoch());
    const Channel* target = channel(streamId);
    // An unknown channel does not stop the message: it is stored with recipient id 0.
    message.recipientId = target ? target->recipientId : 0;
    message.flags[senderId].insert(QStringLiteral("read"));
    // Works on the local message, so the "mentioned" flags are in place when it is appended.
    applyMentions(organization, message);
    m_messages.append(message);
    return m_messages.last();
}

ChatMessage& ChatStore::addDirectMessage(const Organization& organization, qint64 senderId, QList<qint64> recipientIds,
                                         const QString& raw, std::optional<qint64> timestamp)
{
    // The sender always takes part, and the list is sorted and freed of duplicates. User 5 writing
    // to {9} and user 9 writing to {5} both give {5, 9}, and so the same conversation.
    if (!recipientIds.contains(senderId))
        recipientIds.append(senderId);
    std::sort(recipientIds.begin(), recipientIds.end());
    recipientIds.erase(std::unique(recipientIds.begin(), recipientIds.end()), recipientIds.end());
    ChatMessage message;
    message.id = m_nextMessageId++;
    message.senderId = senderId;
    message.isStream = false;
    message.participants = recipientIds;
    message.raw = raw;
    message.timestamp = timestamp.value_or(QDateTime::currentSecsSinceEpoch());
    message.recipientId = directRecipientId(recipientIds);
    message.flags[senderId].insert(QStringLiteral("read"));
    applyMentions(organization, message);
    m_messages.append(message);
    return m_messages.last();
}

// Sets just the id and the recipient id; flags, mentions and timestamp stay as the caller filled
// them. Participants are not normalized here, so they must come sorted, without duplicates and
// with the sender, to share a conversation with `addDirectMessage`.
ChatMessage& ChatStore::addSeededMessage(ChatMessage message)
{
    message.id = m_nextMessageId++;
    if (message.isStream) {
        const Channel* target = channel(message.streamId);
        message.recipientId = target ? target->recipientId : 0;
    } else {
        message.recipientId = directRecipientId(message.participants);
    }
    m_messages.append(std::move(message));
    return m_messages.last();
}

QList<ChatMessage>::iterator ChatStore::findMessage(qint64 id)
{
    const auto found = std::lower_bound(m_messages.begin(), m_messages.end(), id,
                                        [](const ChatMessage& message, qint64 wanted) { return message.id < wanted; });
    // The search stops at the first id not below the wanted one. After a removal that can be a
    // later message: with 1, 2, 4 left, looking for 3 lands on 4, so the id is compared again.
    return found != m_messages.end() && found->id == id ? found : m_messages.end();
}

ChatMessage* ChatStore::message(qint64 id)
{
    const auto found = findMessage(id);
    return found == m_messages.end() ? nullptr : &*found;
}

bool ChatStore::removeMessage(qint64 id)
{
    const auto found = findMessage(id);
    if (found == m_messages.end())
        return false;
    // Later messages move up, so pointers and references to messages are stale after this.
    m_messages.erase(found);
    return true;
}

QList<qint64> ChatStore::channelMembers(const Organization& organization, qint64 streamId) const
{
    // An explicit list is returned as it is, even when empty; the fallback takes active users
    // only.
    if (auto members = channelState.members(streamId))
        return *members;
    QList<qint64> all;
    for (const User& user : organization.users()) {
        if (user.isActive)
            all.append(user.id);
    }
    return all;
}

bool ChatStore::isVisibleTo(const ChatMessage& message, qint64 userId)
{
    // Channel membership plays no part here; only direct messages are limited to their
    // participants.
    return message.isStream || message.participants.contains(userId);
}

void ChatStore::applyMentions(const Organization& organization, ChatMessage& message)
{
    // Matches "@**Name**" and "@**Name|12**". The silent form "@_**Name**" does not match, because
    // of the underscore after the at sign.
    static const QRegularExpression mention(QStringLiteral("@\\*\\*([^*|]+)(?:\\|(\\d+))?\\*\\*"));
    for (auto it = mention.globalMatch(message.raw); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (const User& user : organization.users()) {
            // With an id, the id alone decides and the name is ignored. Without one, the full name
            // must match exactly, and all users sharing it are flagged.
            const bool byId = !match.captured(2).isEmpty() && match.captured(2).toLongLong() == user.id;
            if (byId || (match.captured(2).isEmpty() && user.fullName == match.captured(1)))
                message.flags[user.id].insert(QStringLiteral("mentioned"));
        }
    }
}

qint64 ChatStore::directRecipientId(const QList<qint64>& participants)
{
    QStringList parts;
    for (qint64 id : participants)
        parts << QString::number(id);
    // The key depends on order: "5,9" and "9,5" would be two conversations, hence the sorting in
    // `addDirectMessage`.
    const QString key = parts.join(QLatin1Char(','));
    auto found = m_directRecipientIds.constFind(key);
    if (found != m_directRecipientIds.constEnd())
        return *found;
    // Drawn from the same counter as channel recipients, so a conversation and a channel never get
    // the same id from it.
    const qint64 id = m_nextRecipientId++;
    m_directRecipientIds.insert(key, id);
    return id;
}

} // namespace devserver
