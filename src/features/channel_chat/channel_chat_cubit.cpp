/*
 * Opens a channel or one of its topics and keeps its state up to date, while a conversation core
 * does the work shared by conversations. Each opening starts a new generation, clears the old
 * conversation, sets the topic and then loads the channel, its members and the first page. The
 * loaders are coroutines that compare their generation after every wait and drop a reply that came
 * too late. Failures of the channel or the page are noted in the core and thrown once the loads
 * have ended. A page asked ahead can stand in for the first request, with the events noted
 * meanwhile replayed onto it.
 */
#include "features/channel_chat/channel_chat_cubit.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"
#include "core/utils/debug_inspection.h"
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

#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

const QString kWhere = QStringLiteral("ChannelChatCubit");

// Newest sender first, with repeats left in: the ranking goes by the first time an id turns up.
QList<qint64> sendersFromNewest(const QList<MessageEntity>& oldestFirst)
{
    QList<qint64> senders;
    senders.reserve(oldestFirst.size());
    for (auto message = oldestFirst.crbegin(); message != oldestFirst.crend(); ++message)
        senders.append(message->senderId);
    return senders;
}

} // namespace

// m_deps is declared before m_core, so the pointers are in place when the core's dependencies are
// copied from it. kind() and stateAccess() run while the core is still being built, so they may
// only hand out callbacks and must not use m_core.
ChannelChatCubit::ChannelChatCubit(ChannelChatCubitDependencies dependencies, ConversationTimings timings,
                                   QObject* parent)
    : Cubit<ChannelChatState>(ChannelChatState{}, parent),
      m_deps(std::move(dependencies)),
      m_core(ConversationCoreDependencies{m_deps.polling, m_deps.getMessages, m_deps.sendMessage, m_deps.updateMessage,
                                          m_deps.updateMessagesFlags, m_deps.uploadFile, m_deps.getUsers,
                                          m_deps.writersFor},
             kind(), stateAccess(), this, timings)
{
    // A channel shows no typing indicator: typing events change nothing here.
    for (const QMetaObject::Connection& connection : m_core.followEvents())
        track(connection);
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &ChannelChatCubit::onOrganizationChanged));
    followEventsAhead();
}

ChannelChatCubit::~ChannelChatCubit() = default;

ConversationKind ChannelChatCubit::kind()
{
    ConversationKind kind;
    kind.where = kWhere;
    // The callbacks read the state when they are called, not now, so this one description stays
    // right for every channel opened later.
    kind.isOpen = [this] { return state().channel.has_value(); };
    kind.narrow = [this] { return narrow(); };
    kind.unreadFilterFirst = true;
    kind.belongsHere = [this](const MessageEntity& message) { return belongsHere(message); };
    kind.showsSend = [this](const SendMessageRequestEntity& request) { return showsSend(request); };
    kind.mentionMembers = [this] { return state().channelMembers.toList(); };
    kind.sendDropsAttachmentLines = true;
    return kind;
}

ConversationStateAccess ChannelChatCubit::stateAccess()
{
    return ConversationStateAccess{
        [this]() -> const ChatCommonState& { return state(); },
        [this](const std::function<void(ChatCommonState&)>& change) {
            // The change sees only the common part but runs on a copy of the full state, so the
            // channel, topic and members are carried over and one setState publishes the result.
            ChannelChatState next = state();
            change(next);
            setState(std::move(next));
        },
    };
}

void ChannelChatCubit::followEventsAhead()
{
    MultiPollingService* hub = m_deps.polling.get();
    // One generic lambda serves all five event types. Once getInitialData has moved the page out
    // of m_firstPageAhead, nothing more is noted here.
    const auto note = [this](const auto& event) {
        if (m_firstPageAhead && ConversationCore::isSelectedOrganization(event->organizationId))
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
                // Runs the handlers in the order the events were kept. The last branch takes
                // whatever type is left, so a type added to LaterEvent needs its own branch unless
                // it is an update of messages.
                if constexpr (std::is_same_v<Event, UpdateMessageFlagsEventPtr>)
                    m_core.onMessageFlagsEvents(event);
                else if constexpr (std::is_same_v<Event, ReactionEventPtr>)
                    m_core.onReactionEvents(event);
                else if constexpr (std::is_same_v<Event, DeleteMessageEventPtr>)
                    m_core.onDeleteMessageEvents(event);
                else
                    m_core.onUpdateMessageEvents(event);
            },
            later);
    }
}

void ChannelChatCubit::askFirstPageAhead(double channelId, const QString& channelName, const QString& topicName,
                                         int unreadMessagesCount)
{
    // Dropped before the name is checked, so a call without a name leaves no older page behind for
    // the next opening.
    m_firstPageAhead.reset();
    if (channelName.isEmpty())
        return;
    // An empty topic and a count of 0 or less become "none", the form in which getInitialData gets
    // a whole channel and an unknown count.
    const std::optional<QString> topic = topicName.isEmpty() ? std::nullopt : std::optional<QString>(topicName);
    const std::optional<qint64> unread =
        unreadMessagesCount > 0 ? std::optional<qint64>(unreadMessagesCount) : std::nullopt;
    const std::optional<TopicEntity> shownTopic =
        topic ? std::optional<TopicEntity>(TopicEntity::newTopic(*topic)) : std::nullopt;
    // Built with the same helpers as the request in loadFirstPage, so the same name, topic and
    // unread count give the same request, and the opening can recognize the page as its own.
    m_firstPageAhead = std::make_shared<FirstPageAhead>(firstPageRequest(narrowOf(channelName, shownTopic), unread),
                                                        OrganizationRef::current(), qint64(channelId), topic);
    FirstPageAhead::ask(m_firstPageAhead, m_deps.getMessages);
}

void ChannelChatCubit::startGeneration()
{
    // A load that finds its generation outdated returns without clearing its flag. The flags are
    // therefore cleared here, or the new conversation would keep showing the old one's loading.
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
    // An empty name counts as unknown, which sends the opening down the slower path below.
    m_knownChannelName = knownChannelName && !knownChannelName->isEmpty() ? knownChannelName : std::nullopt;
    m_core.openInCurrentOrganization();
    // Read after startGeneration, so the loads below carry the new number and those of the
    // previous opening no longer match.
    const quint64 generation = this->generation();
    ChannelChatState next = state();
    next.channel.reset();
    next.topic.reset();
    next.messages.clear();
    next.channelMembers.clear();
    next.lastMessageId.reset();
    next.isAllMessagesLoaded = false;
    // Without an id the one from an earlier opening stays.
    if (myUserId)
        next.myUserId = myUserId;
    setState(std::move(next));
    // Set before applyTopic refreshes the outbox, since showsSend compares requests with this id.
    m_openChannelId = channelId;

    m_core.forgetOpenFailure();
    QPointer<ChannelChatCubit> self(this);
    // The topic step asks nothing. The members are asked beside the first
    // page (the rows need nothing of them), and ranked by whichever lands
    // second.
    applyTopic(topicName);
    if (m_knownChannelName) {
        // The page names the channel as the chat list does, so it need not
        // wait a round trip for the channel's own reply.
        const QString asked = *m_knownChannelName;
        // A QCoro task starts running at once, so the channel is already being asked when the page
        // load begins. Awaiting it afterwards only waits for its end.
        QCoro::Task<void> channel = loadChannelAndMembers(generation, channelId);
        co_await loadFirstPage(generation, unreadMessagesCount, std::move(ahead));
        co_await std::move(channel);
        // Renamed meanwhile: that page was asked under another name.
        if (self && m_core.isCurrent(generation) && state().channel && state().channel->name != asked) {
            // The channel came: only the page asked under the old name can have failed.
            m_core.forgetOpenFailure();
            co_await loadFirstPage(generation, unreadMessagesCount);
        }
        // Both loads have ended here and caught their own errors, so a failure of one never cuts
        // the other short.
        if (self)
            m_core.throwOpenFailure(generation);
        co_return;
    }
    // Without a name the page waits for the channel: its narrow names it.
    co_await loadChannel(generation, channelId);
    // A failed channel load does not stop here: without a channel the two loads below return at
    // once, and the noted failure is thrown at the end.
    if (!self || !m_core.isCurrent(generation))
        co_return;
    QCoro::Task<void> members = loadMembers(generation);
    co_await loadFirstPage(generation, unreadMessagesCount);
    co_await std::move(members);
    if (self)
        m_core.throwOpenFailure(generation);
}

QCoro::Task<void> ChannelChatCubit::getChannel(qint64 channelId)
{
    // Runs under the current generation without starting a new one, so other loads under way stay
    // valid. A failed channel load is noted in the core, not thrown from here.
    co_await loadChannelAndMembers(generation(), channelId);
}

QCoro::Task<void> ChannelChatCubit::loadChannel(quint64 generation, qint64 channelId)
{
    QPointer<ChannelChatCubit> self(this);
    // The local copy keeps the use case alive during the wait, even if the cubit is destroyed
    // meanwhile.
    auto getChannelById = m_deps.getChannelById;
    try {
        const ChannelByIdResponseEntity channel = co_await getChannelById->call(ChannelByIdRequestEntity{channelId});
        // The cubit may be gone or showing another conversation by now. The pointer is tested
        // first because the second test already uses a member.
        if (!self || !m_core.isCurrent(generation))
            co_return;
        ChannelChatState next = state();
        next.channel = channel.stream;
        setState(std::move(next));
    } catch (...) {
        if (self)
            m_core.noteOpenFailure(generation);
    }
}

QCoro::Task<void> ChannelChatCubit::loadChannelAndMembers(quint64 generation, qint64 channelId)
{
    QPointer<ChannelChatCubit> self(this);
    co_await loadChannel(generation, channelId);
    if (self && m_core.isCurrent(generation))
        co_await loadMembers(generation);
}

QCoro::Task<void> ChannelChatCubit::loadMembers(quint64 generation)
{
    // The channel load failed or has not finished, so there is no stream id to ask with.
    if (!state().channel)
        co_return;
    QPointer<ChannelChatCubit> self(this);
    auto getMembers = m_deps.getChannelMembers;
    try {
        const ChannelMembersResponseEntity members =
            co_await getMembers->call(ChannelMembersRequestEntity{state().channel->streamId});
        if (!self || !m_core.isCurrent(generation))
            co_return;
        ChannelChatState next = state();
        const OrderedIdSet subscribers = OrderedIdSet::fromList(members.subscribers);
        // The state is read after the reply, so messages that landed during the wait count in the
        // ranking. If none have, the subscribers keep their order and loadFirstPage ranks them
        // later.
        next.channelMembers = sortChannelMembersByRecentMessages(subscribers, sendersFromNewest(next.messages));
        setState(std::move(next));
    } catch (...) {
        // Only reported, not noted as an open failure: a conversation opens even when its members
        // could not be loaded.
        DebugInspection::report(kWhere, std::current_exception());
    }
}

// Replies still on their way for the previous topic are outdated from here on. The messages in the
// state stay as they are; getChannelMessages loads those of the new topic.
void ChannelChatCubit::getChannelTopics(qint64 channelId, std::optional<QString> topicName)
{
    Q_UNUSED(channelId)
    startGeneration();
    applyTopic(topicName);
}

void ChannelChatCubit::applyTopic(const std::optional<QString>& topicName)
{
    ChannelChatState next = state();
    // Only a missing value means the whole channel; an empty string sets a topic with an empty
    // name.
    if (topicName)
        next.topic = TopicEntity::newTopic(*topicName);
    else
        next.topic.reset();
    setState(std::move(next));
    m_core.refreshOutbox();
}

bool ChannelChatCubit::showsSend(const SendMessageRequestEntity& request) const
{
    // Compares with the id being opened, not the loaded channel, so a send shows even before the
    // channel's reply. A request without a topic name matches only a topic named "" or the whole
    // channel.
    return request.type == SendMessageType::stream && m_openChannelId && request.streamId == m_openChannelId
        && (!state().topic || request.topicName.value_or(QString()) == state().topic->topicName);
}

QList<MessageNarrowEntity> ChannelChatCubit::narrow() const
{
    if (!state().channel && !m_knownChannelName)
        throw StateError(QStringLiteral("No channel is loaded"));
    // The loaded name wins over the one the caller knew, which is what makes the second load after
    // a rename ask for the right channel.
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
    return ConversationCore::pageRequest(MessageAnchor::newest(), std::move(narrow),
                                         message_merging::firstPageSize(unreadCount, 10), true);
}

QCoro::Task<void> ChannelChatCubit::getChannelMessages(std::optional<qint64> unreadCount)
{
    // Keeps the current generation, so this reload is dropped if another conversation opens before
    // it ends. Older failures are forgotten first, so only this load's own can be thrown.
    const quint64 generation = this->generation();
    m_core.forgetOpenFailure();
    QPointer<ChannelChatCubit> self(this);
    co_await loadFirstPage(generation, unreadCount);
    if (self)
        m_core.throwOpenFailure(generation);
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
        // Built inside the try, so an exception from narrow() is noted like a failed request.
        const MessagesRequestEntity request = firstPageRequest(narrow(), unreadCount);
        std::optional<FirstPageAhead::Taken> taken;
        // A page for another request or organization is ignored. Even a matching one may yield
        // nothing, and then the page is asked in the usual way below.
        if (ahead && ahead->answers(request, m_core.conversationOrganization()))
            taken = co_await FirstPageAhead::take(std::move(ahead));
        if (!self || !m_core.isCurrent(generation))
            co_return;
        // Only the reply is moved out of taken; its later events are still needed after the page
        // is shown.
        const MessagesResponseEntity reply = taken ? std::move(taken->reply) : co_await getMessages->call(request);
        if (!self || !m_core.isCurrent(generation))
            co_return;
        ChannelChatState next = state();
        // Ranked from the reply, because the new messages are not in the state yet. With no
        // members loaded so far this does nothing, and loadMembers ranks them when they land.
        next.channelMembers =
            sortChannelMembersByRecentMessages(next.channelMembers, sendersFromNewest(reply.messages));
        ConversationCore::applyFirstPage(next, reply);
        // The page must be in the state before the replay, since the kept events change messages
        // that it brings.
        setState(std::move(next));
        // What came while the page was asked ahead applies as it would have.
        if (taken)
            replay(taken->later);
    } catch (...) {
        if (self)
            m_core.noteOpenFailure(generation);
    }
    // When outdated, the pending flag is left alone: startGeneration has already cleared it, and a
    // newer load may have set it again for itself.
    if (!self || !m_core.isCurrent(generation))
        co_return;
    ChannelChatState done = state();
    done.isMessagesPending = false;
    setState(std::move(done));
}

OrderedIdSet ChannelChatCubit::sortChannelMembersByRecentMessages(const OrderedIdSet& members,
                                                                  const QList<qint64>& sendersNewestFirst)
{
    OrderedIdSet ranked;
    // Members 1, 2, 3, 4 and senders 3, 9, 3, 1 give 3, 1, 2, 4: 9 is no member, and the second 3
    // changes nothing.
    for (const qint64 sender : sendersNewestFirst) {
        if (members.contains(sender))
            ranked.insert(sender);
    }
    // Ids ranked above keep their place, so this only appends the silent members in their former
    // order.
    for (const qint64 member : members)
        ranked.insert(member);
    return ranked;
}

QCoro::Task<void> ChannelChatCubit::sendMessage(QString text, qint64 channelId, std::optional<QString> topicName)
{
    SendMessageRequestEntity place;
    place.type = SendMessageType::stream;
    place.to = {channelId};
    // A missing topic is sent as "", the same value showsSend falls back to when it compares.
    place.topicName = topicName.value_or(QString());
    place.streamId = channelId;
    co_await m_core.sendText(std::move(place), std::move(text));
}

bool ChannelChatCubit::belongsHere(const MessageEntity& message) const
{
    // Needs the loaded channel, unlike showsSend: until the channel's reply has come, no message
    // belongs here.
    const std::optional<StreamEntity>& channel = state().channel;
    return channel && message.streamId == channel->streamId
        && (!state().topic || message.subject == state().topic->topicName);
}

void ChannelChatCubit::onOrganizationChanged()
{
    // Replies still on their way belong to the organization left behind.
    m_firstPageAhead.reset();
    // Comes before the core's own handling, which therefore already runs under the new generation.
    startGeneration();
    m_core.onOrganizationChanged();
}

void ChannelChatCubit::onClose()
{
    // Messages are marked as read on a schedule, so those still waiting are handed over before the
    // cubit closes.
    m_core.flushReadMarks();
}
