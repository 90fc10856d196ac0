#include "features/channel_chat/channel_chat_cubit.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "core/errors/state_error.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/channels/usecases/get_channel_by_id_use_case.h"
#include "domain/channels/usecases/get_channel_members_use_case.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/entities/send_message_request_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "features/channel_chat/first_page_ahead.h"
#include "features/chat/message_merging.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

const QString kWhere = QStringLiteral("ChannelChatCubit");

QList<qint64> sendersFromNewest(const QList<MessageEntity>& oldestFirst)
{
    QList<qint64> senders;
    senders.reserve(oldestFirst.size());
    for (auto message = oldestFirst.crbegin(); message != oldestFirst.crend(); ++message)
        senders.append(message->senderId);
    return senders;
}

} // namespace

ChannelChatCubit::ChannelChatCubit(ChannelChatCubitDependencies dependencies, ConversationTimings timings,
                                   QObject* parent)
    : Cubit<ChannelChatState>(ChannelChatState{}, parent),
      ChatCubitMixin(ChatMixinDependencies{dependencies.uploadFile, dependencies.updateMessage,
                                           dependencies.updateMessagesFlags, dependencies.getUsers,
                                           dependencies.sendMessage, dependencies.writersFor,
                                           dependencies.getMessages},
                     timings),
      ConversationPages(dependencies.getMessages, dependencies.polling, kWhere),
      m_deps(std::move(dependencies)),
      m_source(new HolderConversationSource<ChannelChatCubit>(this))
{
    attachHolder(this);
    MultiPollingService* hub = m_deps.polling.get();
    // A channel shows no typing indicator: typing events change nothing here.
    track(connect(hub, &MultiPollingService::messageEvent, this, &ChannelChatCubit::onMessageEvents));
    followSharedEvents();
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &ChannelChatCubit::onOrganizationChanged));
    followEventsAhead();
}

ChannelChatCubit::~ChannelChatCubit() = default;

void ChannelChatCubit::followEventsAhead()
{
    MultiPollingService* hub = m_deps.polling.get();
    const auto note = [this](const auto& event) {
        if (m_firstPageAhead && isSelectedOrganization(event->organizationId))
            m_firstPageAhead->note(event);
    };
    track(connect(hub, &MultiPollingService::messageEvent, this, note));
    track(connect(hub, &MultiPollingService::messageFlagsEvent, this, note));
    track(connect(hub, &MultiPollingService::reactionEvent, this, note));
    track(connect(hub, &MultiPollingService::deleteMessageEvent, this, note));
    track(connect(hub, &MultiPollingService::updateMessageEvent, this, note));
}

void ChannelChatCubit::replay(const QList<FirstPageAhead::LaterEvent>& events)
{
    for (const FirstPageAhead::LaterEvent& later : events) {
        std::visit(
            [this](const auto& event) {
                using Event = std::decay_t<decltype(event)>;
                if constexpr (std::is_same_v<Event, UpdateMessageFlagsEventPtr>)
                    onMessageFlagsEvents(event);
                else if constexpr (std::is_same_v<Event, ReactionEventPtr>)
                    onReactionEvents(event);
                else if constexpr (std::is_same_v<Event, DeleteMessageEventPtr>)
                    onDeleteMessageEvents(event);
                else
                    onUpdateMessageEvents(event);
            },
            later);
    }
}

void ChannelChatCubit::askFirstPageAhead(double channelId, const QString& channelName, const QString& topicName,
                                         int unreadMessagesCount)
{
    m_firstPageAhead.reset();
    if (channelName.isEmpty())
        return;
    const std::optional<QString> topic = topicName.isEmpty() ? std::nullopt : std::optional<QString>(topicName);
    const std::optional<qint64> unread =
        unreadMessagesCount > 0 ? std::optional<qint64>(unreadMessagesCount) : std::nullopt;
    const std::optional<TopicEntity> shownTopic =
        topic ? std::optional<TopicEntity>(TopicEntity::newTopic(*topic)) : std::nullopt;
    m_firstPageAhead = std::make_shared<FirstPageAhead>(firstPageRequest(narrowOf(channelName, shownTopic), unread),
                                                        OrganizationRef::current(), qint64(channelId), topic);
    FirstPageAhead::ask(m_firstPageAhead, m_deps.getMessages);
}

void ChannelChatCubit::copyWithCommon(const CommonChanges& changes)
{
    updateCommon([&changes](ChatCommonState& common) { changes.applyTo(common); });
}

void ChannelChatCubit::updateCommon(const std::function<void(ChatCommonState&)>& change)
{
    ChannelChatState next = state();
    change(next);
    setState(std::move(next));
}

void ChannelChatCubit::startGeneration()
{
    nextGeneration();
    ChannelChatState next = state();
    next.isLoadingMore = false;
    next.isMessagesPending = false;
    setState(std::move(next));
}

QCoro::Task<void> ChannelChatCubit::getInitialData(qint64 channelId, std::optional<QString> topicName,
                                                   std::optional<qint64> myUserId,
                                                   std::optional<qint64> unreadMessagesCount,
                                                   std::optional<QString> knownChannelName)
{
    startGeneration();
    // A page asked ahead serves this opening or none.
    std::shared_ptr<FirstPageAhead> ahead = std::exchange(m_firstPageAhead, nullptr);
    m_knownChannelName = knownChannelName && !knownChannelName->isEmpty() ? knownChannelName : std::nullopt;
    openInCurrentOrganization();
    const quint64 generation = this->generation();
    ChannelChatState next = state();
    next.channel.reset();
    next.topic.reset();
    next.messages.clear();
    next.channelMembers.clear();
    next.lastMessageId.reset();
    next.isAllMessagesLoaded = false;
    if (myUserId)
        next.myUserId = myUserId;
    setState(std::move(next));
    m_openChannelId = channelId;

    m_openFailure = nullptr;
    QPointer<ChannelChatCubit> self(this);
    // The topic step asks nothing. The members are asked beside the first
    // page (the rows need nothing of them), and ranked by whichever lands
    // second.
    applyTopic(topicName);
    if (m_knownChannelName) {
        // The page names the channel as the chat list does, so it need not
        // wait a round trip for the channel's own reply.
        const QString asked = *m_knownChannelName;
        QCoro::Task<void> channel = loadChannelAndMembers(generation, channelId);
        co_await loadFirstPage(generation, unreadMessagesCount, std::move(ahead));
        co_await std::move(channel);
        // Renamed meanwhile: that page was asked under another name.
        if (self && isCurrent(generation) && state().channel && state().channel->name != asked) {
            // The channel came: only the page asked under the old name can have failed.
            m_openFailure = nullptr;
            co_await loadFirstPage(generation, unreadMessagesCount);
        }
        if (self)
            throwOpenFailure(generation);
        co_return;
    }
    // Without a name the page waits for the channel: its narrow names it.
    co_await loadChannel(generation, channelId);
    if (!self || !isCurrent(generation))
        co_return;
    QCoro::Task<void> members = loadMembers(generation);
    co_await loadFirstPage(generation, unreadMessagesCount);
    co_await std::move(members);
    if (self)
        throwOpenFailure(generation);
}

void ChannelChatCubit::noteOpenFailure(quint64 generation)
{
    DebugInspection::report(kWhere, std::current_exception());
    if (isCurrent(generation) && !m_openFailure)
        m_openFailure = std::current_exception();
}

void ChannelChatCubit::throwOpenFailure(quint64 generation)
{
    std::exception_ptr failure = std::exchange(m_openFailure, nullptr);
    if (failure && isCurrent(generation))
        std::rethrow_exception(failure);
}

QCoro::Task<void> ChannelChatCubit::getChannel(qint64 channelId)
{
    co_await loadChannelAndMembers(generation(), channelId);
}

QCoro::Task<void> ChannelChatCubit::loadChannel(quint64 generation, qint64 channelId)
{
    QPointer<ChannelChatCubit> self(this);
    auto getChannelById = m_deps.getChannelById;
    try {
        const ChannelByIdResponseEntity channel = co_await getChannelById->call(ChannelByIdRequestEntity{channelId});
        if (!self || !isCurrent(generation))
            co_return;
        ChannelChatState next = state();
        next.channel = channel.stream;
        setState(std::move(next));
    } catch (...) {
        if (self)
            noteOpenFailure(generation);
    }
}

QCoro::Task<void> ChannelChatCubit::loadChannelAndMembers(quint64 generation, qint64 channelId)
{
    QPointer<ChannelChatCubit> self(this);
    co_await loadChannel(generation, channelId);
    if (self && isCurrent(generation))
        co_await loadMembers(generation);
}

QCoro::Task<void> ChannelChatCubit::loadMembers(quint64 generation)
{
    if (!state().channel)
        co_return;
    QPointer<ChannelChatCubit> self(this);
    auto getMembers = m_deps.getChannelMembers;
    try {
        const ChannelMembersResponseEntity members =
            co_await getMembers->call(ChannelMembersRequestEntity{state().channel->streamId});
        if (!self || !isCurrent(generation))
            co_return;
        ChannelChatState next = state();
        const OrderedIdSet subscribers = OrderedIdSet::fromList(members.subscribers);
        next.channelMembers = sortChannelMembersByRecentMessages(subscribers, sendersFromNewest(next.messages));
        setState(std::move(next));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

void ChannelChatCubit::getChannelTopics(qint64 channelId, std::optional<QString> topicName)
{
    Q_UNUSED(channelId)
    startGeneration();
    applyTopic(topicName);
}

void ChannelChatCubit::applyTopic(const std::optional<QString>& topicName)
{
    ChannelChatState next = state();
    if (topicName)
        next.topic = TopicEntity::newTopic(*topicName);
    else
        next.topic.reset();
    setState(std::move(next));
    refreshOutbox();
}

bool ChannelChatCubit::showsSend(const SendMessageRequestEntity& request) const
{
    return request.type == SendMessageType::stream && m_openChannelId && request.streamId == m_openChannelId
        && (!state().topic || request.topicName.value_or(QString()) == state().topic->topicName);
}

std::optional<QString> ChannelChatCubit::eventQueueOf(const OrganizationRef& organization) const
{
    return queueIdOf(organization);
}

QList<MessageNarrowEntity> ChannelChatCubit::narrow() const
{
    if (!state().channel && !m_knownChannelName)
        throw StateError(QStringLiteral("No channel is loaded"));
    return narrowOf(state().channel ? state().channel->name : *m_knownChannelName, state().topic);
}

QList<MessageNarrowEntity> ChannelChatCubit::narrowOf(const QString& channelName, const std::optional<TopicEntity>& topic)
{
    QList<MessageNarrowEntity> terms{MessageNarrowEntity{NarrowOperator::channel, channelName}};
    if (topic)
        terms.append(MessageNarrowEntity{NarrowOperator::topic, topic->topicName});
    return terms;
}

MessagesRequestEntity ChannelChatCubit::firstPageRequest(QList<MessageNarrowEntity> narrow,
                                                         std::optional<qint64> unreadCount)
{
    return pageRequest(MessageAnchor::newest(), std::move(narrow), message_merging::firstPageSize(unreadCount, 10),
                       true);
}

QList<MessageNarrowEntity> ChannelChatCubit::unreadNarrow() const
{
    QList<MessageNarrowEntity> terms{MessageNarrowEntity{NarrowOperator::isFilter, QStringLiteral("unread")}};
    terms.append(narrow());
    return terms;
}

QCoro::Task<void> ChannelChatCubit::getChannelMessages(std::optional<qint64> unreadCount)
{
    const quint64 generation = this->generation();
    m_openFailure = nullptr;
    QPointer<ChannelChatCubit> self(this);
    co_await loadFirstPage(generation, unreadCount);
    if (self)
        throwOpenFailure(generation);
}

QCoro::Task<void> ChannelChatCubit::loadFirstPage(quint64 generation, std::optional<qint64> unreadCount,
                                                  std::shared_ptr<FirstPageAhead> ahead)
{
    // The channel's own load failed (and said so) and the chat list named
    // none: there is no narrow to ask a page of.
    if (!state().channel && !m_knownChannelName)
        co_return;
    ChannelChatState pending = state();
    pending.isMessagesPending = true;
    setState(std::move(pending));
    QPointer<ChannelChatCubit> self(this);
    try {
        auto getMessages = m_deps.getMessages;
        const MessagesRequestEntity request = firstPageRequest(narrow(), unreadCount);
        std::optional<FirstPageAhead::Taken> taken;
        if (ahead && ahead->answers(request, conversationOrganization()))
            taken = co_await FirstPageAhead::take(std::move(ahead));
        if (!self || !isCurrent(generation))
            co_return;
        const MessagesResponseEntity reply = taken ? std::move(taken->reply) : co_await getMessages->call(request);
        if (!self || !isCurrent(generation))
            co_return;
        ChannelChatState next = state();
        next.channelMembers =
            sortChannelMembersByRecentMessages(next.channelMembers, sendersFromNewest(reply.messages));
        next.messages = reply.messages;
        next.isAllMessagesLoaded = reply.foundOldest;
        next.lastMessageId = reply.messages.isEmpty() ? std::nullopt
                                                      : std::optional<qint64>(reply.messages.constFirst().id);
        setState(std::move(next));
        // What came while the page was asked ahead applies as it would have.
        if (taken)
            replay(taken->later);
    } catch (...) {
        if (self)
            noteOpenFailure(generation);
    }
    if (!self || !isCurrent(generation))
        co_return;
    ChannelChatState done = state();
    done.isMessagesPending = false;
    setState(std::move(done));
}

OrderedIdSet ChannelChatCubit::sortChannelMembersByRecentMessages(const OrderedIdSet& members,
                                                                  const QList<qint64>& sendersNewestFirst)
{
    OrderedIdSet ranked;
    for (const qint64 sender : sendersNewestFirst) {
        if (members.contains(sender))
            ranked.insert(sender);
    }
    for (const qint64 member : members)
        ranked.insert(member);
    return ranked;
}

QCoro::Task<void> ChannelChatCubit::sendMessage(QString text, qint64 channelId, std::optional<QString> topicName)
{
    SendMessageRequestEntity request;
    request.type = SendMessageType::stream;
    request.to = {channelId};
    request.content = buildMessageContent(text, true);
    request.topicName = topicName.value_or(QString());
    request.streamId = channelId;
    co_await sendCommon(std::move(request), kWhere);
}

void ChannelChatCubit::onMessageEvents(const MessageEventPtr& event)
{
    if (!isSelectedOrganization(event->organizationId))
        return;
    // The echo goes whichever conversation is open now.
    takeOwnEcho(*event);
    const MessageEntity& message = event->message;
    if (!belongsHere(message))
        return;
    ChannelChatState next = state();
    if (acceptOwnCopy(next, message.copyWith(std::nullopt, std::nullopt, event->flags)))
        setState(std::move(next));
}

bool ChannelChatCubit::belongsHere(const MessageEntity& message) const
{
    const std::optional<StreamEntity>& channel = state().channel;
    return channel && message.streamId == channel->streamId
        && (!state().topic || message.subject == state().topic->topicName);
}

// Moved messages follow their topic: those that left the open conversation
// go, and when messages came into it the newest page is read again (the
// event names them but does not carry them).
void ChannelChatCubit::onMessagesMoved(const UpdateMessageEventEntity& move)
{
    const std::optional<StreamEntity>& channel = state().channel;
    if (!channel)
        return;
    ChannelChatState next = state();
    const qsizetype before = next.messages.size();
    next.messages.removeIf([&](const MessageEntity& message) { return move.moves(message.id) && !belongsHere(message); });
    if (next.messages.size() != before) {
        if (!next.messages.isEmpty())
            next.lastMessageId = next.messages.constFirst().id;
        setState(std::move(next));
    }
    const bool intoHere = move.targetStreamId() == channel->streamId
        && (!state().topic || move.targetSubject() == state().topic->topicName);
    const bool allLoaded = std::all_of(move.messageIds.cbegin(), move.messageIds.cend(),
                                       [this](qint64 id) { return isLoaded(id); });
    if (intoHere && !allLoaded)
        spawnGuarded(catchUpAfterOutage(), kWhere);
}

void ChannelChatCubit::onOrganizationChanged()
{
    // Replies still on their way belong to the organization left behind.
    m_firstPageAhead.reset();
    startGeneration();
    onOrganizationChangedCommon();
}

void ChannelChatCubit::onClose()
{
    flushReadMarks();
}
