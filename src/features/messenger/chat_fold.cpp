/*
 * Merges batches of messages into chat rows and an unread list that it owns until they are taken
 * out. Each message looks for its row through the indexes and either advances that row or appends
 * a new one. The indexes learn of an addition at once, so the next message of the same chat finds
 * the new row. Two vectors run parallel to the rows and must grow with them.
 */
#include "features/messenger/chat_fold.h"

#include "features/messenger/messenger_indexes.h"

#include <limits>

namespace {

// Marks a row whose time has not been read yet. A row without a valid date is stored as this value
// plus one, so it counts as read but still loses to a real message time.
constexpr qint64 unknownMsecs = std::numeric_limits<qint64>::min();

bool isTwoPersonPrivate(const MessageEntity& message)
{
    return message.type == MessageType::private_ && message.displayRecipient.recipients().size() < 3;
}

} // namespace

// The two vectors take their size from m_chats because the parameter has been moved from by then;
// this relies on m_chats being declared before them.
ChatFold::ChatFold(QList<ChatEntity> chats, QList<MessagePtr> unread, MessengerIndexes& indexes,
                   const QList<SubscriptionEntity>& subscriptions, std::optional<qint64> selfUserId)
    : m_chats(std::move(chats)), m_unread(std::move(unread)), m_indexes(indexes), m_selfUserId(selfUserId),
      m_lastMsecs(size_t(m_chats.size()), unknownMsecs), m_subscribed(size_t(m_chats.size()), false)
{
    m_subscriptions.reserve(subscriptions.size());
    // The map points into the caller's list, which must outlive the fold and stay unchanged. Of
    // two entries for one channel the first counts.
    for (const SubscriptionEntity& subscription : subscriptions) {
        if (!m_subscriptions.contains(subscription.streamId))
            m_subscriptions.insert(subscription.streamId, &subscription);
    }
}

void ChatFold::fold(const QList<MessagePtr>& messages)
{
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        foldOne(messages[i]);
}

void ChatFold::foldOne(const MessagePtr& message)
{
    const bool own = m_selfUserId && message->senderId == *m_selfUserId;
    // Own unread messages are listed too, each id once.
    if (message->isUnread() && m_indexes.addUnread(message->id))
        m_unread.append(message);
    if (const std::optional<qsizetype> row = m_indexes.chatRow(message->recipientId))
        advance(*row, *message, own);
    else
        addChat(*message, own);
}

void ChatFold::advance(qsizetype row, const MessageEntity& message, bool own)
{
    ChatEntity& chat = m_chats[row];
    if (chat.type == ChatType::channel && !m_subscribed[size_t(row)]) {
        applySubscription(chat);
        m_subscribed[size_t(row)] = true;
    }
    // Title and picture follow each message from others as it is folded, whatever its date, so the
    // one nearest the front of the list has the last word.
    if (!own) {
        if (message.type == MessageType::stream)
            chat.displayTitle = message.displayRecipient.streamName();
        else
            chat.displayTitle = message.displayTitle();
        if (isTwoPersonPrivate(message) && message.avatarUrl)
            chat.avatarUrl = message.avatarUrl;
        if (message.isUnread())
            chat.unreadMessages.insert(message.id);
    }
    // Timestamps are whole seconds. Ids 7 and 9 of the same second leave 9 as the last message,
    // whichever is folded first.
    const qint64 msecs = message.timestamp * 1000;
    const qint64 lastMsecs = lastMessageMsecs(row);
    // Within one second the id decides, so the newer message always wins.
    if (msecs > lastMsecs || (msecs == lastMsecs && message.id > chat.lastMessageId)) {
        chat.lastMessageId = message.id;
        chat.lastMessageDate = message.messageDate();
        chat.lastMessagePreview = message.content;
        chat.lastMessageSenderName = message.senderFullName;
        m_lastMsecs[size_t(row)] = msecs;
    }
}

void ChatFold::addChat(const MessageEntity& message, bool own)
{
    // With the own id, one's own direct message names the partner.
    ChatEntity chat = ChatEntity::createChatFromMessage(message, m_selfUserId);
    if (own) {
        chat.avatarUrl.reset();
        // One's own message is never unread in its chat's count.
        chat.unreadMessages.clear();
        chat.firstUnreadMessageId.reset();
    }
    if (chat.type == ChatType::channel)
        applySubscription(chat);
    // The new row's number is the size before the append. Both vectors gain an entry below, or a
    // later advance would index past their end.
    const qsizetype row = m_chats.size();
    m_chats.append(std::move(chat));
    m_lastMsecs.push_back(message.timestamp * 1000);
    m_subscribed.push_back(true);
    m_indexes.addChat(m_chats[row], row);
}

void ChatFold::applySubscription(ChatEntity& chat) const
{
    const SubscriptionEntity* subscription =
        chat.channelId ? m_subscriptions.value(*chat.channelId, nullptr) : nullptr;
    chat.colorString = subscription ? subscription->color : QStringLiteral("#CCCCCC");
    chat.isMuted = subscription ? subscription->isMuted : false;
}

qint64 ChatFold::lastMessageMsecs(qsizetype row)
{
    qint64& cached = m_lastMsecs[size_t(row)];
    if (cached == unknownMsecs)
        cached = m_chats[row].lastMessageDate.isValid() ? m_chats[row].lastMessageDate.toMSecsSinceEpoch()
                                                        : unknownMsecs + 1;
    return cached;
}
