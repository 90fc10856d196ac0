#include "features/messenger/messenger_screen_loads.h"

#include "core/utils/spawn_guarded.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/real_time/real_time_cubit.h"
#include "features/settings/settings_cubit.h"

#include <QCoroTimer>
#include <algorithm>

MessengerScreenLoads::MessengerScreenLoads(QObject* parent) : QObject(parent)
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_applicationState = QGuiApplication::applicationState();
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &MessengerScreenLoads::applicationStateChanged);
    }
}

RealTimeCubit* MessengerScreenLoads::realTime() const
{
    return m_realTime;
}

DraftsCubit* MessengerScreenLoads::drafts() const
{
    return m_drafts;
}

SettingsCubit* MessengerScreenLoads::settings() const
{
    return m_settings;
}

void MessengerScreenLoads::setDrafts(DraftsCubit* drafts)
{
    m_drafts = drafts;
}

void MessengerScreenLoads::setRealTime(RealTimeCubit* realTime)
{
    if (realTime == m_realTime)
        return;
    disconnect(m_connectionFollowing);
    m_realTime = realTime;
    if (realTime)
        m_connectionFollowing =
            connect(realTime, &CubitBase::stateChanged, this, [this] { followConnection(true); });
    followConnection(false);
}

void MessengerScreenLoads::setSettings(SettingsCubit* settings)
{
    if (settings == m_settings)
        return;
    disconnect(m_settingsFollowing);
    m_settings = settings;
    if (settings)
        m_settingsFollowing = connect(settings, &CubitBase::stateChanged, this, [this] {
            if (m_loadedOrganizationId)
                applySorting();
        });
}

void MessengerScreenLoads::showOrganization(qint64 organizationId)
{
    if (organizationId == m_organizationId)
        return;
    m_organizationId = organizationId;
    // Signed out (or switched to an organization still signing in): what
    // was loaded is loaded again once signed in.
    if (organizationId < 0)
        m_loadedOrganizationId.reset();
    apply();
}

void MessengerScreenLoads::showSelected(qint64 organizationId)
{
    if (!m_enabled || !m_holder || organizationId < 0 || !m_loadedOrganizationId)
        return;
    if (organizationId != *m_loadedOrganizationId) {
        if (m_left)
            return;
        m_left = m_loadedOrganizationId;
        leave(*m_left);
        // The run of the organization left ends here, and so does its progress.
        ++m_loadRun;
        setInitialLoading(true);
        return;
    }
    // Back before the other one was found signed in: this one loads again.
    if (m_left == organizationId && m_organizationId == organizationId) {
        m_loadedOrganizationId.reset();
        apply();
    }
}

void MessengerScreenLoads::enable()
{
    m_enabled = true;
    apply();
}

void MessengerScreenLoads::apply()
{
    if (!m_enabled || !m_holder || m_organizationId < 0 || m_loadedOrganizationId == m_organizationId)
        return;
    // The holder outlives the screen: a screen made anew (after a sign-in)
    // may find another organization's chats in it.
    const std::optional<qint64> previous =
        m_loadedOrganizationId ? m_loadedOrganizationId : m_holder->chatListOrganizationId();
    const bool first = !previous || *previous == m_organizationId;
    m_loadedOrganizationId = m_organizationId;
    // The status seen so far was another organization's.
    m_lastStatus.reset();
    followConnection(false);
    if (first)
        start();
    else
        switchOrganization(*previous);
}

void MessengerScreenLoads::start()
{
    m_left.reset();
    m_sortPersonal.reset();
    applySorting();
    m_holder->getUser();
    // A tapped notification's own load of this organization starts nothing more.
    m_holder->adoptChatListLoad();
    beginInitialData();
}

void MessengerScreenLoads::switchOrganization(qint64 left)
{
    // Left already when the new one was selected.
    if (m_left != left)
        leave(left);
    m_left.reset();
    m_holder->adoptChatListLoad();
    beginInitialData();
    if (m_realTime)
        spawnGuarded(m_realTime->ensureConnection(), QStringLiteral("messenger switch: connections"));
    if (m_drafts)
        spawnGuarded(m_drafts->getDrafts(), QStringLiteral("messenger switch: drafts"));
}

void MessengerScreenLoads::leave(qint64 left)
{
    OpenChat kept;
    if (const std::optional<ChatEntity>& open = m_holder->state().selectedChat) {
        kept.chatId = open->chatId;
        kept.topic = m_holder->state().selectedTopic;
    }
    const MessengerState& shown = m_holder->state();
    if (shown.selectedFolderIndex > 0 && shown.selectedFolderIndex < shown.folders.size())
        kept.folderUuid = shown.folders.at(shown.selectedFolderIndex).uuid;
    // Left before its first load came back (a quick switch): what it kept
    // from before was not shown yet, and stays for the next visit.
    if (kept.chatId || kept.folderUuid)
        m_openChats.insert(left, kept);
    else if (!m_reopenPending)
        m_openChats.remove(left);
    m_holder->resetState();
    m_holder->searchChats(QString());
    Q_EMIT searchCleared();
}

void MessengerScreenLoads::beginInitialData()
{
    // A newer run (a switch during a load) is the one the progress waits for.
    const int run = ++m_loadRun;
    m_reopenPending = true;
    setInitialLoading(true);
    spawnGuarded(initialData(run), QStringLiteral("messenger first load"));
}

QCoro::Task<void> MessengerScreenLoads::initialData(int run)
{
    QPointer<MessengerScreenLoads> self(this);
    QPointer<MessengerCubit> holder = m_holder;
    QPointer<DraftsCubit> drafts = m_drafts;
    // Loads the splash started are taken over, not asked again.
    QCoro::Task<void> firstLoad = holder->firstLoad();
    std::optional<QCoro::Task<void>> draftsLoad;
    if (drafts)
        draftsLoad.emplace(drafts->firstDrafts());
    co_await std::move(firstLoad);
    if (draftsLoad)
        co_await std::move(*draftsLoad);
    if (!self || !self->isCurrentRun(run))
        co_return;
    if (holder && holder->firstPageFailed()) {
        self->setInitialLoading(false);
        if (!co_await self->retryFirstLoad(run) || !self)
            co_return;
    }
    self->reopenChat();
    self->setInitialLoading(false);
    // The unread messages fold into the chats the first page built, also
    // at the first show: older unread messages count from the start.
    if (holder)
        co_await holder->getUnreadMessages();
    if (self && self->isCurrentRun(run) && holder)
        co_await holder->lazyLoadAllMessages();
}

QCoro::Task<bool> MessengerScreenLoads::retryFirstLoad(int run)
{
    QPointer<MessengerScreenLoads> self(this);
    QPointer<MessengerCubit> holder = m_holder;
    std::chrono::milliseconds wait = m_retryFirst;
    while (holder && holder->firstPageFailed()) {
        co_await QCoro::sleepFor(wait);
        if (!self || !self->isCurrentRun(run) || !holder)
            co_return false;
        wait = std::min(wait * 2, self->m_retryLongest);
        co_await holder->firstLoad();
        if (!self || !self->isCurrentRun(run))
            co_return false;
    }
    co_return bool(holder);
}

void MessengerScreenLoads::reopenChat()
{
    m_reopenPending = false;
    const auto found = m_openChats.constFind(m_organizationId);
    if (found == m_openChats.cend())
        return;
    const OpenChat open = *found;
    m_openChats.erase(found);
    if (!m_holder)
        return;
    // A folder chosen while the organization loaded stands.
    if (open.folderUuid && m_holder->state().selectedFolderIndex == 0) {
        const QList<FolderEntity>& folders = m_holder->state().folders;
        for (int index = 0; index < folders.size(); ++index) {
            if (folders.at(index).uuid == *open.folderUuid) {
                spawnGuarded(m_holder->selectFolder(index), QStringLiteral("messenger switch: folder"));
                break;
            }
        }
    }
    // A chat chosen while the organization loaded stands.
    if (!open.chatId || m_holder->state().selectedChat)
        return;
    for (const ChatEntity& chat : m_holder->state().chats) {
        if (chat.chatId == *open.chatId) {
            m_holder->selectChat(chat, open.topic);
            return;
        }
    }
}

void MessengerScreenLoads::setInitialLoading(bool loading)
{
    if (loading == m_initialLoading)
        return;
    m_initialLoading = loading;
    Q_EMIT initialLoadingChanged();
}

void MessengerScreenLoads::applySorting()
{
    if (!m_settings || !m_holder)
        return;
    const bool personal = m_settings->prioritizePersonalUnread();
    const bool unmuted = m_settings->prioritizeUnmutedUnreadChannels();
    if (m_sortPersonal == personal && m_sortUnmuted == unmuted)
        return;
    m_sortPersonal = personal;
    m_sortUnmuted = unmuted;
    m_holder->applyChatSortingPreferences(personal, unmuted);
}

void MessengerScreenLoads::followConnection(bool mayCatchUp)
{
    const ConnectionStatus status = m_realTime ? m_realTime->state().connectionStatus() : ConnectionStatus::inactive;
    const bool connecting = status == ConnectionStatus::connecting;
    if (connecting != m_connecting) {
        m_connecting = connecting;
        Q_EMIT connectingChanged();
    }
    const bool returned = status == ConnectionStatus::active && m_lastStatus && *m_lastStatus != status;
    m_lastStatus = status;
    if (returned && mayCatchUp)
        catchUp();
}

void MessengerScreenLoads::catchUp()
{
    // The first load fetches the newest page anyway.
    if (!m_holder || !m_loadedOrganizationId || m_initialLoading)
        return;
    if (m_catchingUp) {
        m_catchUpAgain = true;
        return;
    }
    spawnGuarded(runCatchUps(), QStringLiteral("messenger catch-up"));
}

QCoro::Task<void> MessengerScreenLoads::runCatchUps()
{
    QPointer<MessengerScreenLoads> self(this);
    m_catchingUp = true;
    do {
        m_catchUpAgain = false;
        ++m_catchUpRuns;
        QPointer<MessengerCubit> holder = m_holder;
        if (!holder)
            break;
        co_await holder->getMessagesAfterLoseConnection(true);
        // Messages read elsewhere during the outage lose their badges.
        if (holder)
            co_await holder->getUnreadMessages();
    } while (self && self->m_catchUpAgain);
    if (self)
        self->m_catchingUp = false;
}

void MessengerScreenLoads::applicationStateChanged(Qt::ApplicationState state)
{
    const bool resumed = state == Qt::ApplicationActive && m_applicationState != Qt::ApplicationActive;
    m_applicationState = state;
    if (resumed && m_holder && m_loadedOrganizationId && !m_left)
        spawnGuarded(m_holder->getMessagesAfterLoseConnection(), QStringLiteral("messenger resume"));
}
