#include "features/messenger/messenger_indexes.h"

namespace {

int mentionWeight(const MessageEntity& message)
{
    return message.isUnread() && message.isMentioned() ? 1 : 0;
}

} // namespace

void MessengerIndexes::sync(const MessengerState& previous, const MessengerState& next)
{
    if (!next.chats.isSharedWith(previous.chats))
        indexChats(next.chats);
    if (!next.messages.isSharedWith(previous.messages))
        indexMessages(next.messages);
    if (!next.unreadMessages.isSharedWith(previous.unreadMessages))
        indexUnread(next.unreadMessages);
}

void MessengerIndexes::clear()
{
    m_chatRows.clear();
    m_channelChats.clear();
    m_messageRows.clear();
    m_chatMessages.clear();
    m_unreadIds.clear();
    m_mentionsUnread = 0;
}

std::optional<qsizetype> MessengerIndexes::chatRow(qint64 chatId) const
{
    const auto it = m_chatRows.constFind(chatId);
    return it == m_chatRows.constEnd() ? std::nullopt : std::optional<qsizetype>(*it);
}

std::optional<qsizetype> MessengerIndexes::channelRow(qint64 channelId) const
{
    const auto it = m_channelChats.constFind(channelId);
    return it == m_channelChats.constEnd() ? std::nullopt : chatRow(*it);
}

void MessengerIndexes::addChat(const ChatEntity& chat, qsizetype row)
{
    // The first row of an id wins, as a search from the top would find it.
    if (!m_chatRows.contains(chat.chatId))
        m_chatRows.insert(chat.chatId, row);
    if (chat.channelId && !m_channelChats.contains(*chat.channelId))
        m_channelChats.insert(*chat.channelId, chat.chatId);
}

void MessengerIndexes::removeChat(const ChatEntity& chat)
{
    m_chatRows.remove(chat.chatId);
    if (chat.channelId)
        m_channelChats.remove(*chat.channelId);
}

void MessengerIndexes::reindexRows(const QList<ChatEntity>& chats, qsizetype first, qsizetype last)
{
    // A channel's entry names its chat, so a move rewrites the chat rows only.
    // The rows are listed already: an update in place, not an insertion.
    for (qsizetype row = first; row <= last && row < chats.size(); ++row) {
        const auto it = m_chatRows.find(chats[row].chatId);
        if (it != m_chatRows.end())
            *it = row;
        else
            m_chatRows.insert(chats[row].chatId, row);
    }
}

std::optional<qsizetype> MessengerIndexes::messageRow(qint64 messageId, const QList<MessagePtr>& messages)
{
    const auto listed = [&]() -> std::optional<qsizetype> {
        const auto it = m_messageRows.constFind(messageId);
        if (it == m_messageRows.constEnd())
            return std::nullopt;
        return *it;
    };
    std::optional<qsizetype> row = listed();
    if (!row)
        return std::nullopt;
    if (*row < messages.size() && messages[*row]->id == messageId)
        return row;
    indexMessageRows(messages);
    row = listed();
    return row && *row < messages.size() && messages[*row]->id == messageId ? row : std::nullopt;
}

const QSet<qint64>& MessengerIndexes::chatMessages(qint64 chatId) const
{
    static const QSet<qint64> none;
    const auto it = m_chatMessages.constFind(chatId);
    return it == m_chatMessages.constEnd() ? none : *it;
}

void MessengerIndexes::addMessage(const MessageEntity& message, qsizetype row)
{
    m_messageRows.insert(message.id, row);
    addToChat(message);
    m_mentionsUnread += mentionWeight(message);
}

void MessengerIndexes::removeMessage(const MessageEntity& message)
{
    // The rows after it shift: the next look-up that finds one stale
    // indexes them anew.
    m_messageRows.remove(message.id);
    removeFromChat(message);
    m_mentionsUnread -= mentionWeight(message);
}

void MessengerIndexes::replaceMessage(const MessageEntity& old, const MessageEntity& next)
{
    // A move to another channel takes the message to that channel's chat.
    if (old.recipientId != next.recipientId) {
        removeFromChat(old);
        addToChat(next);
    }
    m_mentionsUnread += mentionWeight(next) - mentionWeight(old);
}

void MessengerIndexes::addToChat(const MessageEntity& message)
{
    m_chatMessages[message.recipientId].insert(message.id);
}

void MessengerIndexes::removeFromChat(const MessageEntity& message)
{
    const auto it = m_chatMessages.find(message.recipientId);
    if (it == m_chatMessages.end())
        return;
    it->remove(message.id);
    if (it->isEmpty())
        m_chatMessages.erase(it);
}

bool MessengerIndexes::addUnread(qint64 messageId)
{
    const qsizetype before = m_unreadIds.size();
    m_unreadIds.insert(messageId);
    return m_unreadIds.size() != before;
}

void MessengerIndexes::indexChats(const QList<ChatEntity>& chats)
{
    m_chatRows.clear();
    m_channelChats.clear();
    m_chatRows.reserve(chats.size());
    for (qsizetype row = chats.size() - 1; row >= 0; --row) {
        m_chatRows.insert(chats[row].chatId, row);
        if (chats[row].channelId)
            m_channelChats.insert(*chats[row].channelId, chats[row].chatId);
    }
}

void MessengerIndexes::indexMessages(const QList<MessagePtr>& messages)
{
    indexMessageRows(messages);
    m_chatMessages.clear();
    m_mentionsUnread = 0;
    for (const MessagePtr& message : messages) {
        addToChat(*message);
        m_mentionsUnread += mentionWeight(*message);
    }
}

void MessengerIndexes::indexMessageRows(const QList<MessagePtr>& messages)
{
    m_messageRows.clear();
    m_messageRows.reserve(messages.size());
    for (qsizetype row = 0; row < messages.size(); ++row)
        m_messageRows.insert(messages[row]->id, row);
}

void MessengerIndexes::indexUnread(const QList<MessagePtr>& unread)
{
    m_unreadIds.clear();
    for (const MessagePtr& message : unread)
        m_unreadIds.insert(message->id);
}
