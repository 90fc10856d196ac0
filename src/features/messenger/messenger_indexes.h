#pragma once

#include "features/messenger/messenger_state.h"

#include <QHash>
#include <QSet>
#include <optional>

// Look-ups beside the messenger state, so that folding a message into the
// chat list is one hash look-up rather than a scan: chat rows by chat id and
// by channel id, the loaded message ids (also by chat), the ids in the unread
// list, and the count of loaded unread mentions, kept step by step so that no
// event counts over every loaded message. sync() brings them in line with a
// state about to be emitted.
class MessengerIndexes {
public:
    // Rebuilds what the new state's lists changed.
    void sync(const MessengerState& previous, const MessengerState& next);
    void clear();

    std::optional<qsizetype> chatRow(qint64 chatId) const;
    std::optional<qsizetype> channelRow(qint64 channelId) const;
    bool hasMessage(qint64 messageId) const { return m_messageRows.contains(messageId); }
    // The ids of a chat's loaded messages (its recipient id's).
    const QSet<qint64>& chatMessages(qint64 chatId) const;
    // The row of a loaded message in `messages` (the state's list): one look-up,
    // checked against the list; rows a removal shifted are indexed anew.
    std::optional<qsizetype> messageRow(qint64 messageId, const QList<MessagePtr>& messages);
    bool hasUnread(qint64 messageId) const { return m_unreadIds.contains(messageId); }
    // MessengerState::mentionsUnreadCount of the indexed messages.
    int mentionsUnread() const { return m_mentionsUnread; }

    // For a fold that grows the lists it reads.
    void addChat(const ChatEntity& chat, qsizetype row);
    // True when the id was not yet listed.
    bool addUnread(qint64 messageId);

    // For an event that edits the lists in place and publishes the result
    // without a sync: each keeps one index in step with one list change.
    void addMessage(const MessageEntity& message, qsizetype row);
    void removeMessage(const MessageEntity& message);
    // A loaded message now stands at `row` (a removal before it shifted it).
    void moveMessageRow(qint64 messageId, qsizetype row) { m_messageRows.insert(messageId, row); }
    // A loaded message replaced by its changed copy (flags, content, place).
    void replaceMessage(const MessageEntity& old, const MessageEntity& next);
    void removeUnread(qint64 messageId) { m_unreadIds.remove(messageId); }
    void removeChat(const ChatEntity& chat);
    // Rows first..last of `chats` moved: their entries are written anew.
    void reindexRows(const QList<ChatEntity>& chats, qsizetype first, qsizetype last);

private:
    void indexChats(const QList<ChatEntity>& chats);
    void indexMessages(const QList<MessagePtr>& messages);
    void indexMessageRows(const QList<MessagePtr>& messages);
    void addToChat(const MessageEntity& message);
    void removeFromChat(const MessageEntity& message);
    void indexUnread(const QList<MessagePtr>& unread);

    QHash<qint64, qsizetype> m_chatRows;
    // Channel id to chat id: stable while rows move.
    QHash<qint64, qint64> m_channelChats;
    // Loaded message ids and their rows (the last row, should an id be listed
    // twice); a row can be stale after a removal until looked up.
    QHash<qint64, qsizetype> m_messageRows;
    // Chat id to the ids of its loaded messages: a chat's newest message or
    // topic is found among its own, not among every loaded message.
    QHash<qint64, QSet<qint64>> m_chatMessages;
    QSet<qint64> m_unreadIds;
    int m_mentionsUnread = 0;
};
