#pragma once

#include "domain/real_time_events/entities/event_entities.h"
#include "features/messenger/chat_order.h"
#include "features/messenger/messenger_state.h"

#include <QSet>
#include <optional>
#include <vector>

class MessengerIndexes;

// Applies one real-time event of the selected organization to a copy of the
// messenger state, keeping the indexes in step with each list change, so the
// holder can publish the result without re-indexing. Every method leaves
// the state and indexes untouched and returns false when the event names
// nothing the list has. Afterwards the accessors say which chats changed,
// which changed their unread sets and which a sort should place anew.
class ChatEvents {
public:
    ChatEvents(MessengerState& state, MessengerIndexes& indexes, std::optional<qint64> selfUserId);

    // A new message. `topicLoad` receives the channel whose topics should be
    // loaded again (a message of a topic the loaded list lacks).
    bool message(const MessageEntity& message, std::optional<qint64>& topicLoad);
    bool flags(const UpdateMessageFlagsEventEntity& event);
    // `newestLoadedId` follows when the newest loaded message goes.
    bool deletion(qint64 messageId, qint64& newestLoadedId);
    // A content edit, a move of messages to another topic or channel, or both.
    bool edit(const UpdateMessageEventEntity& event);
    bool subscription(const SubscriptionEventEntity& event);
    // New subscriptions join the list (a channel's row takes its colour and
    // mute flag); the rows themselves come from the channels' messages.
    bool subscriptionsAdded(const QList<SubscriptionEntity>& subscriptions);
    // Ended subscriptions: the channels' rows and loaded messages go, so no
    // later fold brings the rows back.
    bool subscriptionsRemoved(const QList<SubscriptionEntity>& subscriptions);
    bool userTopic(const UserTopicEventEntity& event);
    // The own user became known: direct chats built from own messages before
    // it was (titled and pictured as oneself) take their partner's name.
    bool ownUserKnown();

    const QList<qint64>& changedChats() const { return m_changed; }
    const QList<qint64>& unreadChangedChats() const { return m_unreadChanged; }
    // Chats whose date changed without a sort; a later sort must place them.
    const QList<qint64>& redatedChats() const { return m_redated; }
    // Channels whose topics should be loaded again.
    const QList<qint64>& topicLoads() const { return m_topicLoads; }

private:
    std::optional<qsizetype> loadedMessageRow(qint64 messageId) const;
    // The rows of the loaded messages among `ids`, in list order.
    std::vector<qsizetype> loadedRows(const QSet<qint64>& ids) const;
    // The loaded messages of one chat, in no particular order.
    QList<MessagePtr> loadedIn(qint64 chatId) const;
    // The rows of the unread list's entries among `ids`, last row first.
    std::vector<qsizetype> unreadRows(const QSet<qint64>& ids) const;
    bool isOwn(const MessageEntity& message) const;
    void touch(qint64 chatId);
    void unreadChanged(qint64 chatId);
    // Adds or removes one message's id in its chat's and topic's unread sets.
    void setUnreadInChat(const MessageEntity& message, bool unread);
    // Takes the messages' ids out of their chats' and topics' unread sets,
    // each set walked once whatever the number of ids.
    void setReadInChats(const QList<MessagePtr>& messages);
    // Takes the unread list's rows (last row first) out in one pass.
    void removeUnreadRows(const std::vector<qsizetype>& rows);
    void removeUnreadEntry(qint64 messageId);
    void advanceChat(ChatEntity& chat, const MessageEntity& message, bool own, std::optional<qint64>& topicLoad);
    ChatEntity newChat(const MessageEntity& message, bool own) const;
    void removeChatRow(qsizetype row);
    bool editContent(const UpdateMessageEventEntity& event);
    bool move(const UpdateMessageEventEntity& event);
    void moveUnloadedUnread(const UpdateMessageEventEntity& event, const QSet<qint64>& movedIds,
                            std::optional<qint64> toChatId, const QString& toName, QSet<QString>& leftTopics,
                            QList<MessagePtr>& moved);
    void refreshTopics(qint64 chatId, const QSet<QString>& names);
    // Puts a changed message in place of a loaded one (and of its unread entry).
    void replaceLoaded(qsizetype row, const MessagePtr& message);
    // The newest loaded message of the chat (and subject, when given), by time then id.
    MessagePtr latestOf(qint64 chatId, const QString* subject) const;
    // Takes every copy of the message out of the loaded list in one walk,
    // keeping the rows index in step; the highest id left (-1 for none).
    qint64 removeLoaded(qint64 messageId);

    MessengerState& m_state;
    MessengerIndexes& m_indexes;
    std::optional<qint64> m_selfUserId;
    QList<qint64> m_changed;
    QList<qint64> m_unreadChanged;
    QList<qint64> m_redated;
    QList<qint64> m_topicLoads;
};
