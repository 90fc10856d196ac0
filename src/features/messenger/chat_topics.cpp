/*
 * Loads a channel's topics into its chat row and works out which unread messages count once topic
 * visibility is applied. load() admits one request per channel and leaves the work to run(), which
 * asks for the topics, fetches the previews still lacking, adds unread ids and visibility, and
 * publishes the row. Both suspend, so after each wait they check that the object or the generation
 * still holds before they touch members. Visibility events go into m_visibility through
 * remember(), from where later loads and counted() read them.
 */
#include "features/messenger/chat_topics.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/signal_or_end.h"
#include "core/utils/spawn_guarded.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/messenger/messenger_indexes.h"
#include "features/messenger/messenger_store.h"

#include <QPointer>

ChatTopics::ChatTopics(MessengerStore& store, UseCases useCases, std::shared_ptr<MultiPollingService> hub)
    : m_store(store), m_useCases(std::move(useCases)), m_visibility(std::move(hub))
{
}

// m_loading stays as it is: a running load takes out its own entry when it ends, and that is what
// wakes its waiters.
void ChatTopics::reset()
{
    m_followed.clear();
    m_failed.clear();
    m_edited.clear();
}

const ChatEntity* ChatTopics::chatOfChannel(qint64 channelId) const
{
    // The pointer leads into the held state's list, so it must not be kept across a publish or a
    // wait; open() looks the chat up again after its load.
    const std::optional<qsizetype> row = m_store.indexes().channelRow(channelId);
    return row ? &m_store.current().chats[*row] : nullptr;
}

void ChatTopics::loadInBackground(qint64 channelId)
{
    if (!m_loading.contains(channelId))
        spawnGuarded(load(channelId), QStringLiteral("topic load"));
}

QCoro::Task<void> ChatTopics::load(qint64 channelId)
{
    // The coroutine can outlive this object, so members are read after a wait only while this
    // pointer is set.
    QPointer<ChatTopics> self(this);
    // loadEnded comes for every channel, so a waiter checks its own channel again each time it
    // wakes.
    if (m_loading.contains(channelId)) {
        // One request per channel at a time: wait for the running one.
        // Woken by the end of this too, so no waiter outlives it.
        while (self && m_loading.contains(channelId))
            co_await signalOrEnd(this, &ChatTopics::loadEnded);
        co_return;
    }
    // Entered before the first wait, so a second call made meanwhile already finds the channel
    // taken.
    m_loading.insert(channelId);
    co_await run(channelId, m_store.currentGeneration());
    if (!self)
        co_return;
    // Removed before the signal: a waiter that woke with the id still in the set would go back to
    // waiting and miss its end.
    m_loading.remove(channelId);
    Q_EMIT loadEnded(channelId);
}

// The newest messages of topics that neither the list nor the loaded
// messages show (a topic another user moved messages into, or one older than
// the loaded history), in one request by their ids. Nothing when the request
// fails.
QCoro::Task<QHash<qint64, MessageEntity>> ChatTopics::newestOfTopics(QList<qint64> missing)
{
    QHash<qint64, MessageEntity> found;
    // An own reference keeps the use case alive through the request, even if follow() replaces it
    // meanwhile.
    const std::shared_ptr<GetMessagesUseCase> getMessages = m_useCases.getMessages;
    if (missing.isEmpty() || !getMessages)
        co_return found;
    MessagesRequestEntity request;
    request.messageIds = missing;
    request.applyMarkdown = true;
    try {
        const MessagesResponseEntity reply = co_await getMessages->call(request);
        for (const MessageEntity& message : reply.messages)
            found.insert(message.id, message);
    } catch (...) {
        // The rows go without a preview.
        DebugInspection::report(QStringLiteral("MessengerCubit.topicPreviews"), std::current_exception());
    }
    co_return found;
}

TopicPreviews ChatTopics::previewsOf(qint64 channelId) const
{
    // Static, so a reference to it stays good after the return. A channel without a row is thus
    // treated like one whose topics were not loaded.
    static const std::optional<QList<TopicEntity>> none;
    const ChatEntity* chat = chatOfChannel(channelId);
    return TopicPreviews(chat ? chat->topics : none, m_followed.contains(channelId), m_edited, m_store.indexes());
}

QCoro::Task<void> ChatTopics::run(qint64 channelId, quint64 generation)
{
    // The guard, the store reference and the use case are taken as locals because this object may
    // be gone after a wait; the catch block too uses only these until the guard has answered.
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const std::optional<qint64> organizationId = m_store.shownOrganizationId();
    const std::shared_ptr<GetTopicsUseCase> getTopics = m_useCases.getTopics;
    if (!getTopics)
        co_return;
    try {
        QList<TopicEntity> topics = co_await getTopics->call(channelId);
        if (!stillCurrent(guard, store, generation))
            co_return;
        // The previews are built anew on each side of the wait, since events may change the rows
        // while the messages are fetched.
        const QList<qint64> missing = previewsOf(channelId).missing(topics);
        const QHash<qint64, MessageEntity> fetched = co_await newestOfTopics(missing);
        if (!stillCurrent(guard, store, generation))
            co_return;
        const MessengerState& current = m_store.current();
        previewsOf(channelId).fill(topics, current.messages, fetched);
        // Unread messages and visibility name a topic by its text, so this maps names to positions
        // in the list. If a name occurs twice, the first topic gets both.
        QHash<QString, qsizetype> byName;
        for (qsizetype i = 0; i < topics.size(); ++i) {
            if (!byName.contains(topics[i].topicName))
                byName.insert(topics[i].topicName, i);
        }
        for (const MessagePtr& message : current.unreadMessages) {
            if (message->streamId != channelId)
                continue;
            const auto topic = byName.constFind(message->subject);
            if (topic != byName.constEnd())
                topics[*topic].unreadMessages.insert(message->id);
        }
        // Read after the waits, so a visibility event remembered while the request ran is
        // included.
        if (organizationId) {
            const QHash<QString, TopicVisibilityPolicy> policies = m_visibility.policies(*organizationId, channelId);
            for (auto policy = policies.cbegin(); policy != policies.cend(); ++policy) {
                const auto topic = byName.constFind(policy.key());
                if (topic != byName.constEnd())
                    topics[*topic].visibilityPolicy = policy.value();
            }
        }
        // Looked up only now because the row may have moved or gone during the waits. The check
        // also has to precede take(), as a taken state must be published again.
        const std::optional<qsizetype> row = m_store.indexes().channelRow(channelId);
        if (!row)
            co_return;
        m_failed.remove(channelId);
        // Taken, not copied: writing one row of a copy would copy every chat.
        MessengerState next = m_store.take();
        next.chats[*row].topics = topics;
        // Read before the state is moved away in the publish call.
        const qint64 chatId = next.chats[*row].chatId;
        m_followed.insert(channelId);
        m_store.publishChatChanged(std::move(next), chatId);
    } catch (...) {
        // The channel is free for a later load; its rows keep what they showed.
        if (guard) {
            // A failure is reported even when its generation is over, but marks the channel as
            // failed only in the current one.
            store.reportFailure(QStringLiteral("MessengerCubit.topics"), QStringLiteral("topics"));
            if (store.isCurrent(generation))
                m_failed.insert(channelId);
        }
    }
}

QCoro::Task<void> ChatTopics::open(qint64 channelId)
{
    const ChatEntity* chat = chatOfChannel(channelId);
    if (!chat)
        co_return;
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    // The chat is selected at once with the topics it has, so it opens without waiting for the
    // server. selectedChat is a copy of the row, which is why it is set a second time after the
    // load.
    MessengerState next = m_store.current();
    next.selectedChat = *chat;
    next.openedSection = OpenedSection::chat;
    m_store.publish(std::move(next));
    co_await load(channelId);
    if (!stillCurrent(guard, store, generation))
        co_return;
    chat = chatOfChannel(channelId);
    if (!chat)
        co_return;
    MessengerState refreshed = m_store.current();
    refreshed.selectedChat = *chat;
    refreshed.openedSection = OpenedSection::chat;
    m_store.publish(std::move(refreshed));
}

void ChatTopics::remember(const UserTopicEventEntity& event)
{
    m_visibility.apply(event.organizationId, event.streamId, event.topicName, event.visibilityPolicy);
}

void ChatTopics::show(const UserTopicEventEntity& event)
{
    const std::optional<qint64> shown = m_store.shownOrganizationId();
    if (!shown || *shown != event.organizationId)
        return;
    const std::optional<qsizetype> row = m_store.indexes().channelRow(event.streamId);
    if (!row || !m_store.current().chats[*row].topics)
        return;
    MessengerState next = m_store.current();
    QList<TopicEntity>& topics = *next.chats[*row].topics;
    // A topic the row lacks changes nothing here; a later load gives it the visibility that
    // remember() kept.
    const qsizetype index = indexOfTopic(topics, event.topicName);
    if (index < 0)
        return;
    topics[index].visibilityPolicy = event.visibilityPolicy;
    const qint64 chatId = next.chats[*row].chatId;
    m_store.publishChatChanged(std::move(next), chatId);
}

// Known by the unread list's topics and the topic rows.
OrderedIdSet ChatTopics::counted(const MessengerState& from, const ChatEntity& chat) const
{
    if (chat.isMuted)
        return {};
    const std::optional<qint64> organizationId = m_store.shownOrganizationId();
    if (!chat.channelId || !organizationId || chat.unreadMessages.isEmpty())
        return chat.unreadMessages;
    QSet<QString> muted;
    const QHash<QString, TopicVisibilityPolicy> policies = m_visibility.policies(*organizationId, *chat.channelId);
    for (auto policy = policies.cbegin(); policy != policies.cend(); ++policy) {
        if (policy.value() == TopicVisibilityPolicy::muted)
            muted.insert(policy.key());
    }
    if (muted.isEmpty())
        return chat.unreadMessages;
    // Example: the chat's unread ids are 1, 2, 3 and 4, and topic "a" is muted. The unread list
    // shows 2 under "a" and the topic row holds 2 and 3, so 2 and 3 are left out and 1 and 4
    // count. Both sources are read because either may know ids the other lacks; an id known to
    // neither stays counted.
    QSet<qint64> left;
    for (const MessagePtr& message : from.unreadMessages) {
        if (message->recipientId == chat.chatId && muted.contains(message->subject))
            left.insert(message->id);
    }
    if (chat.topics) {
        for (const TopicEntity& topic : *chat.topics) {
            if (muted.contains(topic.topicName)) {
                for (qint64 id : topic.unreadMessages)
                    left.insert(id);
            }
        }
    }
    OrderedIdSet counted = chat.unreadMessages;
    counted.removeAll(left);
    return counted;
}
