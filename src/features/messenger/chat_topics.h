#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/messenger/messenger_state.h"
#include "features/messenger/topic_previews.h"
#include "features/messenger/topic_visibility.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>

class GetMessagesUseCase;
class GetTopicsUseCase;
class MessengerStore;
class MultiPollingService;

// The topics of the channel chats: their loads into the channel's row (one
// at a time per channel), the topic visibility the user chose, and which of
// a chat's unread messages its folders count because of it.
class ChatTopics : public QObject {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<GetTopicsUseCase> getTopics;
        // The newest messages of topics the loaded history lacks.
        std::shared_ptr<GetMessagesUseCase> getMessages;
    };

    ChatTopics(MessengerStore& store, UseCases useCases, std::shared_ptr<MultiPollingService> hub);

    // The organization's own server answers from now on.
    void follow(UseCases useCases) { m_useCases = std::move(useCases); }
    // An organization switch: nothing known of the rows' topics holds.
    void reset();
    // Events were missed (an outage): the next load of each channel's topics
    // reads them whole.
    void forgetFollowed() { m_followed.clear(); }
    // The message's content changed since the list loaded.
    void contentEdited(qint64 messageId) { m_edited.insert(messageId); }

    // Loads the channel's topics into its chat row; a call while the
    // channel's topics load waits for that load instead of asking again.
    QCoro::Task<void> load(qint64 channelId);
    // The same, started unless one runs.
    void loadInBackground(qint64 channelId);
    // Selects the channel's chat, loads its topics, selects the refreshed chat.
    QCoro::Task<void> open(qint64 channelId);
    bool isLoading(qint64 channelId) const { return m_loading.contains(channelId); }
    // The channel's last topic load failed and none has come since.
    bool failed(qint64 channelId) const { return m_failed.contains(channelId); }
    // The chat row of the channel; null when the list has none.
    const ChatEntity* chatOfChannel(qint64 channelId) const;

    // Keeps a user-topic event's visibility for the later topic loads of its
    // organization (every organization's, not only the shown one's).
    void remember(const UserTopicEventEntity& event);
    // Shows the event's visibility on the loaded topic of the shown organization.
    void show(const UserTopicEventEntity& event);
    // The chat's unread ids its folders count: a muted channel's none, an
    // unmuted one's without its muted topics' messages.
    OrderedIdSet counted(const MessengerState& from, const ChatEntity& chat) const;

Q_SIGNALS:
    // A channel's topic load ended (a waiting second load goes on then).
    void loadEnded(qint64 channelId);

private:
    QCoro::Task<void> run(qint64 channelId, quint64 generation);
    QCoro::Task<QHash<qint64, MessageEntity>> newestOfTopics(QList<qint64> missing);
    // The previews a topic load of the channel can keep or must read.
    TopicPreviews previewsOf(qint64 channelId) const;

    MessengerStore& m_store;
    UseCases m_useCases;
    TopicVisibility m_visibility;
    QSet<qint64> m_loading;
    QSet<qint64> m_failed;
    // Channels whose topic rows followed every event since their last whole
    // load, and the messages whose content was edited since the list loaded:
    // what a topic load may keep of the rows (see TopicPreviews).
    QSet<qint64> m_followed;
    QSet<qint64> m_edited;
};
