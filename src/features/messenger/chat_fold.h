#pragma once

#include "features/messenger/messenger_state.h"

#include <QHash>
#include <optional>
#include <vector>

class MessengerIndexes;

// Folds messages into the chat rows and the unread list: each message is
// one hash look-up of its chat, then an update of that row in place (or a
// new row). The indexes must describe the chats and the unread list handed
// in; the fold keeps them current as rows and unread entries are added.
class ChatFold {
public:
    ChatFold(QList<ChatEntity> chats, QList<MessagePtr> unread, MessengerIndexes& indexes,
             const QList<SubscriptionEntity>& subscriptions, std::optional<qint64> selfUserId);

    // Walks the list from its last entry to its first.
    void fold(const QList<MessagePtr>& messages);

    const QList<ChatEntity>& chats() const { return m_chats; }
    const QList<MessagePtr>& unread() const { return m_unread; }
    QList<ChatEntity> takeChats() { return std::move(m_chats); }
    QList<MessagePtr> takeUnread() { return std::move(m_unread); }

private:
    void foldOne(const MessagePtr& message);
    void advance(qsizetype row, const MessageEntity& message, bool own);
    void addChat(const MessageEntity& message, bool own);
    // The channel's colour and mute flag, or "#CCCCCC" and unmuted without a subscription.
    void applySubscription(ChatEntity& chat) const;
    qint64 lastMessageMsecs(qsizetype row);

    QList<ChatEntity> m_chats;
    QList<MessagePtr> m_unread;
    MessengerIndexes& m_indexes;
    QHash<qint64, const SubscriptionEntity*> m_subscriptions;
    std::optional<qint64> m_selfUserId;
    // Per row: the last message time in ms once read (reading a QDateTime is
    // not free) and whether this fold has given the row its subscription.
    std::vector<qint64> m_lastMsecs;
    std::vector<bool> m_subscribed;
};
