#include "features/messenger/messenger_cubit.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/all_chats/entities/create_folder_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"
#include "features/messenger/chat_events.h"
#include "features/messenger/chat_fold.h"
#include "features/messenger/chat_pins.h"
#include "features/messenger/chat_search.h"
#include "features/messenger/chat_topics.h"
#include "features/messenger/messenger_folders.h"
#include "features/messenger/messenger_selection.h"
#include "features/profile/profile_cubit.h"
#include "i18n/failure_texts.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"

#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr qint64 firstPageSize = 1000;
constexpr qint64 olderPageSize = 5000;
constexpr int maxOlderPages = 5;

// Every query here asks for rendered Markdown and no gravatar.
MessagesRequestEntity query(MessageAnchor anchor, qint64 before, qint64 after, bool includeAnchor,
                            std::optional<QList<MessageNarrowEntity>> narrow = std::nullopt)
{
    MessagesRequestEntity request;
    request.anchor = anchor;
    request.narrow = std::move(narrow);
    request.numBefore = before;
    request.numAfter = after;
    request.applyMarkdown = true;
    request.clientGravatar = false;
    request.includeAnchor = includeAnchor;
    return request;
}

QList<MessagePtr> shared(const QList<MessageEntity>& messages)
{
    QList<MessagePtr> pointers;
    pointers.reserve(messages.size());
    for (const MessageEntity& message : messages)
        pointers.append(std::make_shared<const MessageEntity>(message));
    return pointers;
}

} // namespace

MessengerCubit::MessengerCubit(MessengerCubitDependencies dependencies, std::chrono::milliseconds foldersPollInterval,
                               QObject* parent)
    : Cubit<MessengerState>(MessengerState::initial(), parent),
      m_deps(std::move(dependencies))
{
    MessengerStore& store = *this;
    m_search = std::make_unique<ChatSearch>(store);
    m_selection = std::make_unique<MessengerSelection>(store);
    m_topics = std::make_unique<ChatTopics>(store, ChatTopics::UseCases{m_deps.getTopics, m_deps.getMessages}, m_deps.hub);
    connect(m_topics.get(), &ChatTopics::loadEnded, this, &MessengerCubit::topicLoadEnded);
    m_pins = std::make_unique<ChatPins>(
        store, ChatPins::UseCases{m_deps.getPinnedChats, m_deps.pinChat, m_deps.unpinChat, m_deps.updatePinnedChatOrder});
    m_folders = std::make_unique<MessengerFolders>(
        store,
        MessengerFolders::UseCases{m_deps.addFolder, m_deps.getFolders, m_deps.updateFolder, m_deps.deleteFolder,
                                   m_deps.setFoldersForChat, m_deps.getFolderIdsForChat, m_deps.getAllFoldersItems},
        [this](const MessengerState& from, const ChatEntity& chat) { return m_topics->counted(from, chat); },
        makeTimer(int(foldersPollInterval.count()), false));
    MultiPollingService* hub = m_deps.hub.get();
    if (hub) {
        track(connect(hub, &MultiPollingService::messageEvent, this, &MessengerCubit::onMessageEvents));
        track(connect(hub, &MultiPollingService::messageFlagsEvent, this, &MessengerCubit::onMessageFlagsEvents));
    }
    if (m_deps.profile) {
        track(connect(m_deps.profile.get(), &CubitBase::stateChanged, this, &MessengerCubit::onProfileStateChanged));
        onProfileStateChanged();
    }
    if (hub) {
        track(connect(hub, &MultiPollingService::subscriptionEvent, this, &MessengerCubit::onSubscriptionEvents));
        track(connect(hub, &MultiPollingService::deleteMessageEvent, this, &MessengerCubit::onDeleteEvents));
        track(connect(hub, &MultiPollingService::updateMessageEvent, this, &MessengerCubit::onUpdateMessageEvents));
        track(connect(hub, &MultiPollingService::userTopicEvent, this, &MessengerCubit::onUserTopicEvents));
    }
    m_chatList = new ChatListModel(this, this);
    m_folderList = new FolderListModel(this, this);
    m_topicList = new TopicListModel(this, this);
    m_pinnedEdit = new PinnedEditModel(this, this);
}

MessengerCubit::~MessengerCubit() = default;

// ---- the store its pieces share

MessengerState MessengerCubit::take()
{
    return takeState();
}

std::optional<qint64> MessengerCubit::shownOrganizationId() const
{
    return selectedOrganization().id;
}

std::optional<qint64> MessengerCubit::loadsOrganizationId() const
{
    return m_organization.isSet() ? m_organization.id : selectedOrganization().id;
}

QPointer<QObject> MessengerCubit::guard()
{
    return QPointer<QObject>(this);
}

void MessengerCubit::publish(MessengerState next)
{
    if (isClosed())
        return;
    m_indexes.sync(state(), next);
    const ChatListChange change = changeBetween(state(), next);
    publishSynced(std::move(next), change);
}

void MessengerCubit::publishSynced(MessengerState next, const ChatListChange& change)
{
    if (isClosed())
        return;
    putBack(std::move(next));
    if (m_batchDepth == 0) {
        announce(change);
        return;
    }
    // Within one event the changes add up to what the one announcement tells.
    if (change.whole) {
        m_batchChange = ChatListChange::everything();
    } else if (!m_batchChange.whole) {
        for (qint64 chatId : change.chatIds) {
            if (!m_batchChange.chatIds.contains(chatId))
                m_batchChange.chatIds.append(chatId);
        }
    }
    m_batchDirty = true;
}

void MessengerCubit::announce(const ChatListChange& change)
{
    // The chat list first: views that follow the state read its rows.
    Q_EMIT chatListChanged(change);
    Q_EMIT stateChanged();
}

void MessengerCubit::publishChatChanged(MessengerState next, qint64 chatId)
{
    m_search->followRows(next);
    publishSynced(std::move(next), ChatListChange::of({chatId}));
}

ChatListChange MessengerCubit::changeBetween(const MessengerState& previous, const MessengerState& next)
{
    const auto sameList = [](const auto& a, const auto& b) {
        return a.has_value() == b.has_value() && (!a || a->isSharedWith(*b));
    };
    const bool sameRows = next.chats.isSharedWith(previous.chats) && sameList(previous.filteredChats, next.filteredChats)
        && previous.filteredChatIds.has_value() == next.filteredChatIds.has_value()
        && (!next.filteredChatIds || *previous.filteredChatIds == *next.filteredChatIds);
    return sameRows ? ChatListChange::of({}) : ChatListChange::everything();
}

void MessengerCubit::beginBatch()
{
    if (m_batchDepth++ == 0) {
        m_batchChange = ChatListChange::of({});
        m_batchDirty = false;
    }
}

void MessengerCubit::endBatch()
{
    if (--m_batchDepth > 0)
        return;
    if (!m_batchDirty || isClosed())
        return;
    m_batchDirty = false;
    announce(m_batchChange);
}

// ---- the own user

std::optional<UserEntity> MessengerCubit::profileUserOfSelectedOrganization() const
{
    if (!m_deps.profile)
        return std::nullopt;
    // User ids are per server: a user loaded for another organization is not ours.
    const ProfileState& profile = m_deps.profile->state();
    if (!profile.user || profile.organizationId != selectedOrganization().id)
        return std::nullopt;
    return profile.user;
}

void MessengerCubit::onProfileStateChanged()
{
    const std::optional<UserEntity> user = profileUserOfSelectedOrganization();
    if (!user || (state().selfUser && state().selfUser->userId == user->userId))
        return;
    takeSelfUser(*user);
}

void MessengerCubit::getUser()
{
    if (state().selfUser)
        return;
    const std::optional<UserEntity> user = profileUserOfSelectedOrganization();
    if (!user)
        return;
    takeSelfUser(*user);
}

// Until the own user is known an own message passes for the partner's,
// and a direct chat folded then would show oneself: the first page waits
// for the profile's load of this organization's user. A failed load folds
// without it, as before.
std::optional<QCoro::Task<void>> MessengerCubit::loadOwnUser()
{
    getUser();
    if (state().selfUser || !m_deps.profile)
        return std::nullopt;
    return m_deps.profile->getOwnUser();
}

// Rows folded before the own user was known took own messages for the
// partner's: they are named again now.
void MessengerCubit::takeSelfUser(const UserEntity& user)
{
    MessengerState next = state();
    next.selfUser = user;
    ChatEvents events(next, m_indexes, user.userId);
    if (events.ownUserKnown())
        applyEvent(std::move(next), events, false);
    else
        publish(std::move(next));
}

// ---- real-time events

bool MessengerCubit::isSelectedOrganization(qint64 organizationId) const
{
    const std::optional<qint64> selected = selectedOrganization().id;
    return selected && *selected == organizationId;
}

OrganizationRef MessengerCubit::selectedOrganization() const
{
    return m_deps.selectedOrganization ? m_deps.selectedOrganization() : OrganizationRef::current();
}

void MessengerCubit::followSelectedOrganization()
{
    m_organization = selectedOrganization();
    if (!m_deps.readersFor || !m_organization.isSet())
        return;
    // Loads started from here on ask this organization's server, even when
    // their next request leaves after a switch (they then drop its answer).
    MessengerReaders readers = m_deps.readersFor(m_organization);
    m_deps.getMessages = std::move(readers.getMessages);
    m_deps.getSubscribedChannels = std::move(readers.getSubscribedChannels);
    m_deps.getTopics = std::move(readers.getTopics);
    m_topics->follow({m_deps.getTopics, m_deps.getMessages});
    m_deps.updateMessagesFlagsNarrow = std::move(readers.updateMessagesFlagsNarrow);
    m_folders->follow({.addFolder = std::move(readers.addFolder),
                       .getFolders = std::move(readers.getFolders),
                       .updateFolder = std::move(readers.updateFolder),
                       .deleteFolder = std::move(readers.deleteFolder),
                       .setFoldersForChat = std::move(readers.setFoldersForChat),
                       .getFolderIdsForChat = std::move(readers.getFolderIdsForChat),
                       .getAllFoldersItems = std::move(readers.getAllFoldersItems)});
    m_pins->follow({std::move(readers.getPinnedChats), std::move(readers.pinChat), std::move(readers.unpinChat),
                    std::move(readers.updatePinnedChatOrder)});
}

std::optional<qint64> MessengerCubit::selfUserId() const
{
    return state().selfUser ? std::optional<qint64>(state().selfUser->userId) : std::nullopt;
}

void MessengerCubit::applyEvent(MessengerState next, const ChatEvents& events, bool sorts)
{
    const QList<qint64> changed =
        m_search->place(next, events.changedChats(), events.redatedChats(), sorts, m_indexes);
    beginBatch();
    publishSynced(std::move(next), ChatListChange::of(changed));
    for (qint64 chatId : events.unreadChangedChats())
        chatUnreadChanged(chatId);
    endBatch();
}

void MessengerCubit::onMessageEvents(const MessageEventPtr& event)
{
    if (!event || !isSelectedOrganization(event->organizationId) || isClosed())
        return;
    MessageEntity message = event->message;
    message.flags = event->flags;
    m_anchors.newestLoadedMessageId = message.id;
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    std::optional<qint64> topicLoad;
    events.message(message, topicLoad);
    applyEvent(std::move(next), events, true);
    if (topicLoad)
        m_topics->loadInBackground(*topicLoad);
}

void MessengerCubit::onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event)
{
    if (!event || !isSelectedOrganization(event->organizationId) || isClosed())
        return;
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    if (events.flags(*event))
        applyEvent(std::move(next), events, false);
    else
        putBack(std::move(next));
}

void MessengerCubit::onSubscriptionEvents(const SubscriptionEventPtr& event)
{
    if (!event || !isSelectedOrganization(event->organizationId) || isClosed())
        return;
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    bool changed = false;
    switch (event->op) {
    case SubscriptionOp::update: changed = events.subscription(*event); break;
    case SubscriptionOp::add: changed = events.subscriptionsAdded(event->subscriptions); break;
    case SubscriptionOp::remove: changed = events.subscriptionsRemoved(event->subscriptions); break;
    // Other users joining or leaving a channel change no row.
    case SubscriptionOp::peerAdd:
    case SubscriptionOp::peerRemove: break;
    }
    // The row and its folders' counts change in one announcement.
    beginBatch();
    if (changed)
        applyEvent(std::move(next), events, !events.changedChats().isEmpty());
    else
        putBack(std::move(next));
    // A channel muted or unmuted leaves or joins its folders' counts.
    if (changed && event->op == SubscriptionOp::update)
        channelMuteChanged(event->streamId);
    if (changed && event->op == SubscriptionOp::add) {
        for (const SubscriptionEntity& added : event->subscriptions)
            channelMuteChanged(added.streamId);
    }
    endBatch();
    // A channel joined now shows once its newest message is known.
    if (event->op == SubscriptionOp::add) {
        for (const SubscriptionEntity& added : event->subscriptions)
            spawnGuarded(addChannelById(added.streamId), QStringLiteral("MessengerCubit.addChannelById"));
    }
}

void MessengerCubit::onDeleteEvents(const DeleteMessageEventPtr& event)
{
    if (!event || !isSelectedOrganization(event->organizationId) || isClosed())
        return;
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    if (!events.deletion(event->messageId, m_anchors.newestLoadedMessageId)) {
        putBack(std::move(next));
        return;
    }
    applyEvent(std::move(next), events, false);
    for (const qint64 channelId : events.topicLoads())
        m_topics->loadInBackground(channelId);
}

void MessengerCubit::onUpdateMessageEvents(const UpdateMessageEventPtr& event)
{
    if (!event || !isSelectedOrganization(event->organizationId) || isClosed())
        return;
    if (event->hasContent)
        m_topics->contentEdited(event->messageId);
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    if (!events.edit(*event)) {
        putBack(std::move(next));
        return;
    }
    m_selection->followMovedTopic(next, *event);
    applyEvent(std::move(next), events, false);
    for (const qint64 channelId : events.topicLoads())
        m_topics->loadInBackground(channelId);
}

void MessengerCubit::onUserTopicEvents(const UserTopicEventPtr& event)
{
    if (!event || isClosed())
        return;
    // Kept for every organization: a mute that lands after a switch must
    // still leave that organization's folders when it is shown again.
    m_topics->remember(*event);
    if (!isSelectedOrganization(event->organizationId))
        return;
    beginBatch();
    m_topics->show(*event);
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    if (events.userTopic(*event))
        applyEvent(std::move(next), events, false);
    else
        putBack(std::move(next));
    // Muted or unmuted, the topic's messages leave or join the folders' counts.
    channelMuteChanged(event->streamId);
    endBatch();
}


// ---- loading

void MessengerCubit::loadChatList()
{
    const std::optional<qint64> organizationId = selectedOrganization().id;
    if (!organizationId)
        return;
    const bool sameOrganization = organizationId == m_chatListOrganizationId;
    // The same organization loads again only when its last load ended with
    // nothing (say, it ran before the sign-in).
    if (sameOrganization && (m_chatListLoadGeneration == generation() || !state().messages.isEmpty()))
        return;
    if (m_chatListOrganizationId && !sameOrganization) {
        resetState();
        searchChats(QString());
    }
    followSelectedOrganization();
    m_chatListOrganizationId = organizationId;
    m_chatListLoadGeneration = generation();
    spawnGuarded(loadChatListTask(), QStringLiteral("chat list load"));
}

void MessengerCubit::adoptChatListLoad()
{
    followSelectedOrganization();
    m_chatListOrganizationId = m_organization.id;
    m_chatListLoadGeneration = generation();
}

void MessengerCubit::retryChatList()
{
    const std::optional<qint64> organizationId = selectedOrganization().id;
    if (!m_chatListFailed || m_chatListRetrying || !organizationId)
        return;
    m_chatListOrganizationId = organizationId;
    m_chatListLoadGeneration = generation();
    m_chatListRetrying = true;
    auto run = [](QPointer<MessengerCubit> self, QCoro::Task<void> load) -> QCoro::Task<void> {
        co_await std::move(load);
        if (self)
            self->m_chatListRetrying = false;
    };
    spawnGuarded(run(this, loadChatListTask()), QStringLiteral("chat list retry"));
}

void MessengerCubit::setChatListFailed(bool failed)
{
    if (m_chatListFailed == failed)
        return;
    m_chatListFailed = failed;
    Q_EMIT chatListFailedChanged();
}

void MessengerCubit::reportFailure(const QString& where, const QString& textKey)
{
    DebugInspection::report(where, std::current_exception());
    if (!textKey.isEmpty())
        Q_EMIT failureShown(FailureTexts::text(textKey));
}

std::optional<PreparedLoad::Key> MessengerCubit::firstLoadKey() const
{
    return PreparedLoad::currentKey(generation());
}

void MessengerCubit::prepareFirstLoad()
{
    const std::optional<PreparedLoad::Key> key = firstLoadKey();
    if (!key)
        return;
    // The screen runs these loads itself: nothing else starts them again.
    adoptChatListLoad();
    m_preparedFirstLoad.start(*key, [this] { return tryFirstPage(); });
}

QCoro::Task<void> MessengerCubit::firstLoad()
{
    return m_preparedFirstLoad.takeOr(firstLoadKey(), [this] { return tryFirstPage(); });
}

QCoro::Task<bool> MessengerCubit::tryFirstPage()
{
    QPointer<MessengerCubit> self(this);
    co_await loadFirstPage();
    co_return self && !self->m_anchors.firstPageFailed;
}

QCoro::Task<void> MessengerCubit::loadFirstPage()
{
    getUser();
    // Both start at once.
    QCoro::Task<void> folders = loadFolders();
    QCoro::Task<void> firstPage = getInitialMessages();
    co_await std::move(folders);
    co_await std::move(firstPage);
}

QCoro::Task<void> MessengerCubit::loadChatListTask()
{
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    // The unread load folds into the chats the first page built.
    co_await loadFirstPage();
    if (stillCurrent(self, generation))
        co_await getUnreadMessages();
    if (stillCurrent(self, generation))
        co_await lazyLoadAllMessages();
    if (self && m_chatListLoadGeneration == generation)
        m_chatListLoadGeneration.reset();
}

QCoro::Task<void> MessengerCubit::getInitialMessages()
{
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    const MessengerCubitDependencies deps = m_deps;
    m_anchors.lazyLoadPageCount = 0;
    m_anchors.firstPageFailed = false;
    // Asked beside the messages, so waiting for it costs no extra trip.
    std::optional<QCoro::Task<void>> ownUser = loadOwnUser();
    try {
        const MessagesResponseEntity reply =
            co_await deps.getMessages->call(query(MessageAnchor::newest(), firstPageSize, 0, true));
        if (!stillCurrent(self, generation))
            co_return;
        const QList<SubscriptionEntity> subscriptions = co_await deps.getSubscribedChannels->call();
        if (ownUser) {
            co_await std::move(*ownUser);
            ownUser.reset();
        }
        if (!stillCurrent(self, generation))
            co_return;
        // An empty first page stores nothing, not even the subscriptions.
        if (reply.messages.isEmpty()) {
            setChatListFailed(false);
            co_return;
        }
        getUser();
        setChatListFailed(false);
        m_anchors.oldestLoadedMessageId = reply.messages.first().id;
        m_anchors.newestLoadedMessageId = reply.messages.last().id;
        MessengerState next = state();
        next.messages = shared(reply.messages);
        next.foundOldestMessage = reply.foundOldest;
        next.subscribedChannels = subscriptions;
        publish(std::move(next));
        createChatsFromMessages(state().messages);
        if (!co_await m_pins->load(generation))
            co_return;
        sortChats();
    } catch (...) {
        // The state stays as it was before the failing step; the list says
        // it could not load rather than showing an empty folder.
        DebugInspection::report(QStringLiteral("MessengerCubit.firstPage"), std::current_exception());
        if (stillCurrent(self, generation)) {
            m_anchors.firstPageFailed = true;
            setChatListFailed(true);
        }
    }
}

QCoro::Task<void> MessengerCubit::getUnreadMessages()
{
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    const MessengerCubitDependencies deps = m_deps;
    const QList<MessageNarrowEntity> unreadOnly{{NarrowOperator::isFilter, QStringLiteral("unread")}};
    // Only what was unread when the question left can be judged by the
    // answer: a message arriving meanwhile is the events' business.
    const QSet<qint64> heldUnread = heldUnreadIds();
    try {
        const MessagesResponseEntity reply =
            co_await deps.getMessages->call(query(MessageAnchor::newest(), olderPageSize, 0, true, unreadOnly));
        if (!stillCurrent(self, generation))
            co_return;
        // Read elsewhere while we were not listening (an outage, a lost
        // queue): no event will say so, the server's unread list does.
        dropReadElsewhere(reply, heldUnread);
        if (reply.messages.isEmpty())
            co_return;
        MessengerState next = state();
        const QList<MessagePtr> replied = shared(reply.messages);
        QList<MessagePtr> combined = next.unreadMessages + replied;
        QSet<qint64> added;
        for (const MessagePtr& message : replied) {
            if (!m_indexes.hasUnread(message->id) && !added.contains(message->id)) {
                added.insert(message->id);
                next.unreadMessages.append(message);
            }
        }
        publish(std::move(next));
        createChatsFromMessages(combined);
        sortChats();
    } catch (...) {
        // Background: the next catch-up asks again.
        if (self)
            reportFailure(QStringLiteral("MessengerCubit.unread"));
    }
}

QSet<qint64> MessengerCubit::heldUnreadIds() const
{
    QSet<qint64> ids;
    for (const ChatEntity& chat : state().chats) {
        for (qint64 id : chat.unreadMessages)
            ids.insert(id);
    }
    for (const MessagePtr& message : state().unreadMessages)
        ids.insert(message->id);
    return ids;
}

void MessengerCubit::dropReadElsewhere(const MessagesResponseEntity& unreadReply, const QSet<qint64>& heldUnread)
{
    // A full answer names every unread message; a cut one only those from
    // its oldest on.
    const bool full = unreadReply.foundOldest || unreadReply.messages.isEmpty();
    const qint64 coveredFrom = full ? 0 : unreadReply.messages.first().id;
    QSet<qint64> stillUnread;
    for (const MessageEntity& message : unreadReply.messages)
        stillUnread.insert(message.id);
    UpdateMessageFlagsEventEntity read;
    read.op = UpdateMessageFlagsOp::add;
    read.flag = MessageFlag::read;
    for (qint64 id : heldUnread) {
        if (id >= coveredFrom && !stillUnread.contains(id))
            read.messages.append(id);
    }
    if (read.messages.isEmpty())
        return;
    const std::optional<qint64> self = selfUserId();
    MessengerState next = takeState();
    ChatEvents events(next, m_indexes, self);
    if (events.flags(read))
        applyEvent(std::move(next), events, false);
    else
        putBack(std::move(next));
}

QCoro::Task<void> MessengerCubit::lazyLoadAllMessages()
{
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    for (;;) {
        const bool more = co_await loadOlderPage(generation);
        if (!more || !stillCurrent(self, generation))
            co_return;
    }
}

QCoro::Task<bool> MessengerCubit::loadOlderPage(quint64 generation)
{
    if (!isCurrent(generation))
        co_return false;
    if (state().foundOldestMessage || m_anchors.lazyLoadPageCount >= maxOlderPages) {
        endOlderPages();
        co_return false;
    }
    QPointer<MessengerCubit> self(this);
    const std::shared_ptr<GetMessagesUseCase> getMessages = m_deps.getMessages;
    try {
        const MessagesResponseEntity reply = co_await getMessages->call(
            query(MessageAnchor::id(m_anchors.oldestLoadedMessageId), olderPageSize, 0, false));
        if (!stillCurrent(self, generation))
            co_return false;
        if (reply.messages.isEmpty()) {
            endOlderPages();
            co_return false;
        }
        m_anchors.oldestLoadedMessageId = reply.messages.first().id;
        MessengerState next = state();
        next.messages += shared(reply.messages);
        next.foundOldestMessage = reply.foundOldest || m_anchors.lazyLoadPageCount == maxOlderPages;
        publish(std::move(next));
        createChatsFromMessages(state().messages);
        if (!co_await m_pins->load(generation))
            co_return false;
        sortChats();
        ++m_anchors.lazyLoadPageCount;
        m_folders->recountHeld();
        co_return true;
    } catch (...) {
        if (self)
            reportFailure(QStringLiteral("MessengerCubit.olderPage"));
        if (stillCurrent(self, generation))
            endOlderPages();
        co_return false;
    }
}

void MessengerCubit::endOlderPages()
{
    MessengerState next = state();
    next.foundOldestMessage = true;
    publish(std::move(next));
}

QCoro::Task<void> MessengerCubit::getMessagesAfterLoseConnection(bool force)
{
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    const MessengerCubitDependencies deps = m_deps;
    const std::optional<qint64> organizationId = loadsOrganizationId();
    if (!force && organizationId && deps.hub) {
        const std::shared_ptr<RealTimeConnection> connection = deps.hub->connection(*organizationId);
        if (connection && connection->isActive())
            co_return;
    }
    // Nothing loaded yet (the first page failed, or there was nothing to
    // load): with no message to go on from, the first page is asked again.
    if (m_anchors.newestLoadedMessageId < 0) {
        co_await loadFirstPage();
        co_return;
    }
    // Events missed meanwhile (edits among them) are not in the topic rows:
    // the next load of each channel's topics reads them whole.
    m_topics->forgetFollowed();
    try {
        const MessagesResponseEntity reply = co_await deps.getMessages->call(
            query(MessageAnchor::id(m_anchors.newestLoadedMessageId), 0, olderPageSize, false));
        if (!stillCurrent(self, generation) || reply.messages.isEmpty())
            co_return;
        MessengerState next = state();
        // A message loaded already (perhaps with other flags by now) stays once.
        QSet<qint64> added;
        for (const MessagePtr& message : shared(reply.messages)) {
            if (!m_indexes.hasMessage(message->id) && !added.contains(message->id)) {
                added.insert(message->id);
                next.messages.append(message);
            }
        }
        m_anchors.newestLoadedMessageId = reply.messages.last().id;
        publish(std::move(next));
        createChatsFromMessages(state().messages);
        sortChats();
    } catch (...) {
        // The next return of the connection asks again.
        if (self)
            reportFailure(QStringLiteral("MessengerCubit.catchUp"));
    }
}

QCoro::Task<void> MessengerCubit::addChannelById(qint64 channelId)
{
    if (m_indexes.channelRow(channelId))
        co_return;
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    const std::shared_ptr<GetMessagesUseCase> getMessages = m_deps.getMessages;
    const QList<MessageNarrowEntity> channel{{NarrowOperator::channel, channelId}};
    try {
        const MessagesResponseEntity reply =
            co_await getMessages->call(query(MessageAnchor::newest(), 1, 0, true, channel));
        if (!stillCurrent(self, generation) || reply.messages.isEmpty())
            co_return;
        createChatsFromMessages(shared(reply.messages));
        sortChats();
    } catch (...) {
        if (self)
            reportFailure(QStringLiteral("MessengerCubit.addChannel"));
    }
}

void MessengerCubit::createChatsFromMessages(const QList<MessagePtr>& messages)
{
    const MessengerState& current = state();
    const std::optional<qint64> selfUserId =
        current.selfUser ? std::optional<qint64>(current.selfUser->userId) : std::nullopt;
    ChatFold fold(current.chats, current.unreadMessages, m_indexes, current.subscribedChannels, selfUserId);
    fold.fold(messages);
    MessengerState next = current;
    next.chats = fold.takeChats();
    next.unreadMessages = fold.takeUnread();
    recountFolders(next);
    publish(std::move(next));
}

// ---- order and search

void MessengerCubit::applyChatSortingPreferences(bool prioritizePersonalUnread, bool prioritizeUnmutedUnreadChannels)
{
    m_search->setPreferences({prioritizePersonalUnread, prioritizeUnmutedUnreadChannels});
}

const QString& MessengerCubit::searchQuery() const
{
    return m_search->query();
}

void MessengerCubit::searchChats(const QString& query)
{
    m_search->search(query);
}

void MessengerCubit::sortChats()
{
    m_search->sort();
}

void MessengerCubit::filterChatsByFolder()
{
    m_search->filterByFolder();
}

// ---- folder counts

void MessengerCubit::recountFolders(MessengerState& next)
{
    m_folders->recount(next);
}

void MessengerCubit::channelMuteChanged(qint64 channelId)
{
    if (const std::optional<qsizetype> row = m_indexes.channelRow(channelId))
        chatUnreadChanged(state().chats[*row].chatId);
}

void MessengerCubit::chatUnreadChanged(qint64 chatId)
{
    if (state().folders.isEmpty())
        return;
    MessengerState next = state();
    m_folders->chatChanged(next, chatId);
    publish(std::move(next));
}

// ---- folders

QCoro::Task<void> MessengerCubit::loadFolders()
{
    return m_folders->load();
}

QCoro::Task<void> MessengerCubit::selectFolder(int index)
{
    return m_folders->select(index);
}

void MessengerCubit::chooseFolder(int index)
{
    if (index < 0 || index >= state().folders.size())
        return;
    spawnGuarded(selectFolder(index), QStringLiteral("folder selection"));
}

QCoro::Task<void> MessengerCubit::addFolder(CreateFolderEntity folder)
{
    return m_folders->add(std::move(folder));
}

QCoro::Task<void> MessengerCubit::updateFolder(UpdateFolderEntity folder)
{
    return m_folders->update(std::move(folder));
}

QCoro::Task<void> MessengerCubit::deleteFolder(FolderEntity folder)
{
    return m_folders->remove(std::move(folder));
}

QCoro::Task<void> MessengerCubit::setFoldersForChat(QStringList folderUuids, qint64 chatId)
{
    return m_folders->setForChat(std::move(folderUuids), chatId);
}

QCoro::Task<QStringList> MessengerCubit::getFolderIdsForChat(qint64 chatId)
{
    return m_folders->idsForChat(chatId);
}

QCoro::Task<bool> MessengerCubit::showSelectedFolder(quint64 generation)
{
    filterChatsByFolder();
    if (!co_await m_pins->load(generation))
        co_return false;
    sortChats();
    co_return true;
}

// ---- pins

QCoro::Task<void> MessengerCubit::getPinnedChats()
{
    co_await m_pins->load(generation());
}

QCoro::Task<void> MessengerCubit::pinChat(qint64 chatId)
{
    return m_pins->change(chatId, true);
}

QCoro::Task<void> MessengerCubit::unpinChat(qint64 chatId)
{
    return m_pins->change(chatId, false);
}

QCoro::Task<void> MessengerCubit::reorderPinnedChats(QString folderUuid, QList<PinnedChatOrderUpdate> updates)
{
    return m_pins->reorder(std::move(folderUuid), std::move(updates));
}

// ---- topics and read-all

bool MessengerCubit::isLoadingTopics(qint64 channelId) const
{
    return m_topics->isLoading(channelId);
}

bool MessengerCubit::topicsFailed(qint64 channelId) const
{
    return m_topics->failed(channelId);
}

const ChatEntity* MessengerCubit::chatOfChannel(qint64 channelId) const
{
    return m_topics->chatOfChannel(channelId);
}

QCoro::Task<void> MessengerCubit::getChannelTopics(qint64 channelId)
{
    return m_topics->load(channelId);
}

QCoro::Task<void> MessengerCubit::loadTopics(qint64 channelId)
{
    return m_topics->open(channelId);
}

void MessengerCubit::openChatTopics(double chatId)
{
    const std::optional<qsizetype> row = m_indexes.chatRow(qint64(chatId));
    if (!row)
        return;
    const ChatEntity chat = state().chats[*row];
    m_topicList->showChannel(chat.channelId);
    if (chat.channelId)
        spawnGuarded(loadTopics(*chat.channelId), QStringLiteral("topic selection"));
    else
        selectChat(chat);
}

QCoro::Task<void> MessengerCubit::readAllMessages(qint64 chatId, std::optional<QString> topicName)
{
    const std::optional<qsizetype> row = m_indexes.chatRow(chatId);
    if (!row)
        co_return;
    const ChatEntity& chat = state().chats[*row];
    UpdateMessagesFlagsNarrowRequestEntity first;
    first.anchor = MessageAnchor::oldest();
    first.includeAnchor = false;
    first.numBefore = 0;
    first.numAfter = 1000;
    first.op = UpdateMessageFlagsOp::add;
    first.flag = MessageFlag::read;
    first.narrow.append({NarrowOperator::isFilter, QStringLiteral("unread")});
    if (chat.dmIds)
        first.narrow.append({NarrowOperator::dm, *chat.dmIds});
    if (chat.channelId)
        first.narrow.append({NarrowOperator::channel, *chat.channelId});
    if (topicName)
        first.narrow.append({NarrowOperator::topic, *topicName});
    const quint64 generation = this->generation();
    QPointer<MessengerCubit> self(this);
    const std::shared_ptr<UpdateMessagesFlagsNarrowUseCase> markRead = m_deps.updateMessagesFlagsNarrow;
    try {
        // The narrow holds this organization's ids: a switch ends the windows.
        co_await markRead->callUntilNewest(std::move(first), UpdateMessagesFlagsNarrowUseCase::defaultMaxRounds,
                                           [self, generation] { return stillCurrent(self, generation); });
    } catch (...) {
        // The server still holds them unread: the counts stay, and say so.
        if (self)
            reportFailure(QStringLiteral("MessengerCubit.readAll"), QStringLiteral("readAll"));
        co_return;
    }
    if (stillCurrent(self, generation))
        clearReadAll(chatId, topicName);
}

qsizetype MessengerCubit::unreadCountOf(qint64 chatId, const std::optional<QString>& topicName) const
{
    const std::optional<qsizetype> row = m_indexes.chatRow(chatId);
    if (!row)
        return 0;
    const ChatEntity& chat = state().chats[*row];
    if (!topicName)
        return chat.unreadMessages.size();
    if (chat.topics) {
        const qsizetype index = chat.topics->indexOf(TopicEntity::newTopic(*topicName));
        if (index >= 0)
            return (*chat.topics)[index].unreadMessages.size();
    }
    // Topics not loaded yet: the unread messages the list holds.
    qsizetype count = 0;
    for (const MessagePtr& message : state().unreadMessages) {
        if (message->recipientId == chatId && message->subject == *topicName)
            ++count;
    }
    return count;
}

void MessengerCubit::clearReadAll(qint64 chatId, const std::optional<QString>& topicName)
{
    const std::optional<qsizetype> row = m_indexes.chatRow(chatId);
    if (!row)
        return;
    MessengerState next = state();
    ChatEntity& chat = next.chats[*row];
    const auto leaves = [&](const MessagePtr& message) {
        return message->recipientId == chatId && (!topicName || message->subject == *topicName);
    };
    if (!topicName) {
        chat.unreadMessages.clear();
        if (chat.topics) {
            for (TopicEntity& topic : *chat.topics)
                topic.unreadMessages.clear();
        }
    } else {
        OrderedIdSet cleared;
        for (const MessagePtr& message : std::as_const(next.unreadMessages)) {
            if (leaves(message))
                cleared.insert(message->id);
        }
        if (chat.topics) {
            const qsizetype index = indexOfTopic(*chat.topics, *topicName);
            if (index >= 0) {
                for (qint64 id : (*chat.topics)[index].unreadMessages)
                    cleared.insert(id);
                (*chat.topics)[index].unreadMessages.clear();
            }
        }
        OrderedIdSet unread = chat.unreadMessages;
        unread.removeAll(cleared);
        chat.unreadMessages = unread;
    }
    next.unreadMessages.removeIf(leaves);
    m_folders->chatChanged(next, chatId);
    publish(std::move(next));
}

// ---- selection, sections and reset

void MessengerCubit::selectChat(const ChatEntity& chat, const std::optional<QString>& selectedTopic)
{
    m_selection->select(chat, selectedTopic);
}

void MessengerCubit::unselectChat()
{
    m_selection->unselect();
}

void MessengerCubit::openChatFromMessage(const MessageEntity& message)
{
    if (!m_indexes.chatRow(message.recipientId)) {
        createChatsFromMessages({std::make_shared<const MessageEntity>(message)});
        // Appended unsorted: the next sorting event places it.
        m_search->displaced(message.recipientId);
    }
    const std::optional<qsizetype> row = m_indexes.chatRow(message.recipientId);
    if (!row)
        return;
    selectChat(state().chats[*row], message.subject);
}

void MessengerCubit::openSection(OpenedSection section)
{
    m_selection->openSection(section);
}

void MessengerCubit::createEmptyChat(const OrderedIdSet& userIds)
{
    m_selection->openUsers(userIds);
}

void MessengerCubit::closeAccount(qint64 organizationId)
{
    if (m_chatListOrganizationId != organizationId && !isSelectedOrganization(organizationId))
        return;
    resetState();
    searchChats(QString());
    m_chatListOrganizationId.reset();
    m_chatListLoadGeneration.reset();
}

void MessengerCubit::resetState()
{
    // Work begun for the previous organization sees a new generation and stops.
    nextGeneration();
    followSelectedOrganization();
    m_search->reset();
    m_anchors = Anchors{};
    setChatListFailed(false);
    m_folders->reset();
    m_topicList->showChannel(std::nullopt);
    m_topics->reset();
    publish(MessengerState::initial());
    if (const std::optional<UserEntity> user = profileUserOfSelectedOrganization()) {
        MessengerState next = state();
        next.selfUser = user;
        publish(std::move(next));
    }
}
