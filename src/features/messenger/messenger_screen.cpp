/*
 * Sits between the QML views and the holder: reads go through to the holder's state with fallback
 * values while there is none, and taps become calls on it. Each holder change runs follow(), which
 * builds a fresh snapshot and emits stateChanged() only if it differs from the last one. Loading
 * is delegated to m_loads, which is enabled once the component is complete and not held. Work that
 * waits on the holder runs in coroutines that check, after each wait, that the screen still
 * exists, and mostly also that nothing overtook them.
 */
#include "features/messenger/messenger_screen.h"

#include "core/utils/spawn_guarded.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/pinned_edit_model.h"
#include "features/messenger/topic_list_model.h"

namespace {

// Scans the list and returns a copy, so the result stays usable when a later call on the holder
// changes its chats.
std::optional<ChatEntity> chatById(const MessengerState& state, qint64 chatId)
{
    for (const ChatEntity& chat : state.chats) {
        if (chat.chatId == chatId)
            return chat;
    }
    return std::nullopt;
}

} // namespace

MessengerScreen::MessengerScreen(QObject* parent) : QObject(parent)
{
    connect(&m_loads, &MessengerScreenLoads::initialLoadingChanged, this, &MessengerScreen::initialLoadingChanged);
    connect(&m_loads, &MessengerScreenLoads::connectingChanged, this, &MessengerScreen::connectingChanged);
    connect(&m_loads, &MessengerScreenLoads::searchCleared, this, &MessengerScreen::searchCleared);
}

void MessengerScreen::componentComplete()
{
    m_completed = true;
    // Completion and release can come in either order, and whichever comes last enables the loads.
    // Enabling twice is harmless: an organization already loaded is not started again.
    if (!m_held)
        m_loads.enable();
}

void MessengerScreen::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    Q_EMIT heldChanged();
    if (m_completed && !held)
        m_loads.enable();
}

void MessengerScreen::setRealTime(RealTimeCubit* realTime)
{
    m_loads.setRealTime(realTime);
    Q_EMIT collaboratorsChanged();
}

void MessengerScreen::setDrafts(DraftsCubit* drafts)
{
    m_loads.setDrafts(drafts);
    Q_EMIT collaboratorsChanged();
}

void MessengerScreen::setSettings(SettingsCubit* settings)
{
    m_loads.setSettings(settings);
    Q_EMIT collaboratorsChanged();
}

void MessengerScreen::setOrganizationId(double id)
{
    // Compared as whole ids, the form the loads keep, so 7.0 after 7 changes nothing.
    if (qint64(id) == m_loads.organizationId())
        return;
    m_loads.showOrganization(qint64(id));
    Q_EMIT organizationChanged();
    if (m_completed && !m_held)
        m_loads.enable();
}

void MessengerScreen::setSelectedOrganizationId(double id)
{
    if (id == m_selectedOrganizationId)
        return;
    m_selectedOrganizationId = id;
    m_loads.showSelected(qint64(id));
    Q_EMIT selectedOrganizationChanged();
}

void MessengerScreen::setHolder(MessengerCubit* holder)
{
    if (holder == m_holder)
        return;
    // The old holder's signals must stop first, or its changes would still run follow() against
    // the new holder's state.
    disconnect(m_following);
    m_holder = holder;
    m_loads.setHolder(holder);
    disconnect(m_followingTopics);
    if (holder) {
        m_following = connect(holder, &CubitBase::stateChanged, this, &MessengerScreen::follow);
        // A failed topic load changes no state of the holder's.
        m_followingTopics = connect(holder, &MessengerCubit::topicLoadEnded, this, &MessengerScreen::follow);
    }
    // The baseline is taken from the new holder without going through follow(), so losing the old
    // holder's selection does not close the topics pane. Its next change is then compared with its
    // own values.
    m_hadSelection = hasSelection();
    m_shown = shown();
    Q_EMIT holderChanged();
    Q_EMIT stateChanged();
}

void MessengerScreen::follow()
{
    // An organization switch clears the selection: the narrow pane has
    // nothing left to show, so it closes with it.
    const bool selected = hasSelection();
    // Only the step from selected to unselected closes the pane. A pane opened while nothing was
    // selected therefore survives unrelated holder changes.
    if (m_hadSelection && !selected && !m_holder->state().selectedTopic)
        setTopicsPaneOpen(false);
    m_hadSelection = selected;
    Shown now = shown();
    if (now == m_shown)
        return;
    m_shown = std::move(now);
    Q_EMIT stateChanged();
}

MessengerScreen::Shown MessengerScreen::shown() const
{
    // The values fill Shown by position, so their order must match its declaration; two swapped
    // neighbours of one type would still compile. A new property notified by stateChanged()
    // belongs here too, or a change of it alone is never announced.
    return Shown{selectedChatId(),      hasSelection(),          selectedTopic(),     hasSelectedTopic(),
                 selectedChatTitle(),   selectedIsChannel(),     selectedChannelId(), selectedTopicsLoaded(), selectedTopicsFailed(),
                 selectedFolderIndex(), selectedFolderTitle(),   isLoading(),         mentionsUnreadCount(),
                 selfUserId(),          mySelfChatId(),          openedSection()};
}

double MessengerScreen::selectedChatId() const
{
    // Ids go to QML as double, which is exact for whole numbers up to 2^53; -1 stands for no
    // selection.
    return m_holder && m_holder->state().selectedChat ? double(m_holder->state().selectedChat->chatId) : -1;
}

bool MessengerScreen::hasSelection() const
{
    return m_holder && m_holder->state().selectedChat.has_value();
}

QString MessengerScreen::selectedTopic() const
{
    // No topic and a topic with an empty name both read as an empty string here;
    // hasSelectedTopic() tells them apart.
    return m_holder ? m_holder->state().selectedTopic.value_or(QString()) : QString();
}

bool MessengerScreen::hasSelectedTopic() const
{
    return m_holder && m_holder->state().selectedTopic.has_value();
}

QString MessengerScreen::selectedChatTitle() const
{
    return hasSelection() ? m_holder->state().selectedChat->displayTitle : QString();
}

bool MessengerScreen::selectedIsChannel() const
{
    return hasSelection() && m_holder->state().selectedChat->channelId.has_value();
}

bool MessengerScreen::selectedTopicsFailed() const
{
    // Topics that are loaded outrank a recorded failure, so the two properties are never true
    // together.
    return selectedIsChannel() && !selectedTopicsLoaded()
        && m_holder->topicsFailed(*m_holder->state().selectedChat->channelId);
}

void MessengerScreen::retryTopics()
{
    if (selectedTopicsFailed())
        spawnGuarded(m_holder->loadTopics(*m_holder->state().selectedChat->channelId), QStringLiteral("topics retry"));
}

bool MessengerScreen::selectedTopicsLoaded() const
{
    if (!selectedIsChannel())
        return false;
    // The list's row is newer than the selection's copy; read at every
    // change of the holder, so found through its index rather than a scan.
    const ChatEntity* chat = m_holder->chatOfChannel(*m_holder->state().selectedChat->channelId);
    // An empty topic list counts as loaded; only an absent one does not.
    return chat && chat->topics.has_value();
}

double MessengerScreen::selectedChannelId() const
{
    return selectedIsChannel() ? double(*m_holder->state().selectedChat->channelId) : -1;
}

QVariantList MessengerScreen::chatUserIds(double chatId) const
{
    QVariantList ids;
    if (!m_holder)
        return ids;
    if (const std::optional<ChatEntity> chat = chatById(m_holder->state(), qint64(chatId)); chat && chat->dmIds) {
        for (qint64 id : *chat->dmIds)
            ids.append(double(id));
    }
    return ids;
}

int MessengerScreen::selectedFolderIndex() const
{
    return m_holder ? m_holder->state().selectedFolderIndex : 0;
}

QString MessengerScreen::selectedFolderTitle() const
{
    if (!m_holder)
        return {};
    const MessengerState& state = m_holder->state();
    const int index = state.selectedFolderIndex;
    // The index and the folder list are checked against each other: index 2 with two folders gives
    // an empty title instead of reading past the end.
    return index >= 0 && index < state.folders.size() ? state.folders.at(index).title : QString();
}

bool MessengerScreen::isLoading() const
{
    return m_holder && !m_holder->state().foundOldestMessage;
}

int MessengerScreen::mentionsUnreadCount() const
{
    return m_holder ? m_holder->mentionsUnreadCount() : 0;
}

double MessengerScreen::selfUserId() const
{
    return m_holder && m_holder->state().selfUser ? double(m_holder->state().selfUser->userId) : -1;
}

double MessengerScreen::mySelfChatId() const
{
    const std::optional<qint64> id = m_holder ? m_holder->state().mySelfChatId() : std::nullopt;
    return id ? double(*id) : -1;
}

int MessengerScreen::openedSection() const
{
    return m_holder ? int(m_holder->state().openedSection) : 0;
}

void MessengerScreen::openSection(int section)
{
    // Counted even when the section is out of range and ignored, so a channel still unfolding will
    // not select itself afterwards.
    ++m_choices;
    if (m_holder && section >= int(OpenedSection::chat) && section <= int(OpenedSection::drafts))
        m_holder->openSection(OpenedSection(section));
}

void MessengerScreen::tapChat(double chatId, bool wideLayout)
{
    if (!m_holder)
        return;
    // Must come before unfoldAndSelect() starts, since that remembers the count; raised later, the
    // tap would cancel its own selection.
    ++m_choices;
    const std::optional<ChatEntity> chat = chatById(m_holder->state(), qint64(chatId));
    if (!chat)
        return;
    if (!chat->channelId) {
        if (wideLayout)
            m_holder->selectChat(*chat);
        else
            Q_EMIT conversationRequested(chatId);
        return;
    }
    if (!wideLayout) {
        // The narrow branch points the topic list at the channel and does not call selectChat()
        // here.
        m_holder->topicList()->showChannel(chat->channelId);
        spawnGuarded(m_holder->loadTopics(*chat->channelId), QStringLiteral("topics pane"));
        setTopicsPaneOpen(true);
        return;
    }
    ChatListModel* rows = m_holder->chatList();
    rows->toggleExpanded(chatId);
    // Read after the toggle, so only an unfolding loads. A folding has already raised the count,
    // which also drops a selection still waiting from the earlier unfolding.
    if (rows->rowState(chat->chatId).isExpanded)
        spawnGuarded(unfoldAndSelect(chat->chatId, *chat->channelId), QStringLiteral("channel unfold"));
}

QCoro::Task<void> MessengerScreen::unfoldAndSelect(qint64 chatId, qint64 channelId)
{
    QPointer<MessengerScreen> self(this);
    QPointer<MessengerCubit> holder = m_holder;
    // Two marks are kept because a chat opened from elsewhere changes the selection without
    // raising the count. With the count at 5, one more tap makes it 6 and this run ends without
    // selecting.
    const quint64 choice = m_choices;
    const double selectedBefore = selectedChatId();
    // Loaded anew at every unfolding; a load already running is joined.
    co_await holder->getChannelTopics(channelId);
    // Members may be touched only through self from here on: the screen can be destroyed, or given
    // another holder, during the wait.
    if (!self || !holder || holder != self->m_holder)
        co_return;
    // A choice made while the topics loaded stands: another tap, a cleared
    // selection, a folded row or a chat opened from elsewhere.
    if (choice != self->m_choices || self->selectedChatId() != selectedBefore
        || !holder->chatList()->rowState(chatId).isExpanded)
        co_return;
    // Looked up again after the wait, so the selection gets the row as it is now; a chat gone from
    // the list selects nothing.
    if (const std::optional<ChatEntity> chat = chatById(holder->state(), chatId))
        holder->selectChat(*chat);
}

void MessengerScreen::tapTopic(double chatId, const QString& topicName)
{
    if (!m_holder)
        return;
    ++m_choices;
    if (const std::optional<ChatEntity> chat = chatById(m_holder->state(), qint64(chatId)))
        m_holder->selectChat(*chat, topicName);
}

void MessengerScreen::readAllTopic(double chatId, const QString& topicName)
{
    if (m_holder)
        spawnGuarded(m_holder->readAllMessages(qint64(chatId), topicName), QStringLiteral("topic read-all"));
}

void MessengerScreen::closeTopicsPane(bool unselect)
{
    setTopicsPaneOpen(false);
    if (unselect && m_holder)
        m_holder->unselectChat();
}

void MessengerScreen::selectFolder(int index)
{
    if (!m_holder)
        return;
    ++m_choices;
    spawnGuarded(m_holder->selectFolder(index), QStringLiteral("folder choice"));
    // Only a narrow channel tap opens the pane, so without one a folder choice leaves the selected
    // chat alone here.
    if (m_topicsPaneOpen)
        closeTopicsPane(true);
}

void MessengerScreen::unselectChat()
{
    ++m_choices;
    if (m_holder)
        m_holder->unselectChat();
}

void MessengerScreen::startPinnedOrder(int folderIndex)
{
    if (!m_holder)
        return;
    // Edit mode is switched on before the folder loads because beginPinnedOrder() checks it
    // afterwards. The saving flag is passed through unchanged, so a save still running stays
    // marked.
    setPinnedOrder(true, m_savingPinnedOrder);
    spawnGuarded(beginPinnedOrder(folderIndex), QStringLiteral("pin order"));
}

QCoro::Task<void> MessengerScreen::beginPinnedOrder(int folderIndex)
{
    QPointer<MessengerScreen> self(this);
    QPointer<MessengerCubit> holder = m_holder;
    // The list starts from the folder's pins, which the choice loads.
    co_await holder->selectFolder(folderIndex);
    // If a running save ended edit mode while the folder loaded, the pin list is not started.
    if (self && holder && holder == self->m_holder && self->m_pinnedOrderEditing)
        holder->pinnedEdit()->begin();
}

void MessengerScreen::savePinnedOrder()
{
    if (!m_holder || !m_pinnedOrderEditing || m_savingPinnedOrder)
        return;
    spawnGuarded(save(), QStringLiteral("pin order save"));
}

QCoro::Task<void> MessengerScreen::save()
{
    QPointer<MessengerScreen> self(this);
    // Set before the first wait, so a second savePinnedOrder() during the request returns at its
    // guard.
    setPinnedOrder(true, true);
    PinnedEditModel* edit = m_holder->pinnedEdit();
    // The folder and the moves are copied before the request, so what is sent does not depend on
    // later edits to the model.
    const QString folderUuid = edit->folderUuid();
    const QList<PinnedChatOrderUpdate> updates = edit->updates();
    // Nothing moved, or no folder to send to: edit mode just ends.
    if (!updates.isEmpty() && !folderUuid.isEmpty())
        co_await m_holder->reorderPinnedChats(folderUuid, updates);
    if (!self)
        co_return;
    // The holder is read anew because it may have been replaced or destroyed during the request.
    if (self->m_holder)
        self->m_holder->pinnedEdit()->end();
    self->setPinnedOrder(false, false);
}

void MessengerScreen::setTopicsPaneOpen(bool open)
{
    if (open == m_topicsPaneOpen)
        return;
    m_topicsPaneOpen = open;
    Q_EMIT topicsPaneChanged();
}

void MessengerScreen::setPinnedOrder(bool editing, bool saving)
{
    if (editing == m_pinnedOrderEditing && saving == m_savingPinnedOrder)
        return;
    m_pinnedOrderEditing = editing;
    m_savingPinnedOrder = saving;
    // Both flags are written before the one signal, so a listener never sees a half-changed pair.
    // A full edit goes from editing, to editing and saving, to neither.
    Q_EMIT pinnedOrderChanged();
}
