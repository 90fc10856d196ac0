/*
 * Loads one organization's users, then enriches them with unread messages and presence to produce
 * ranked lists, recent partners and group chats. The user list must be published first, because
 * the message and presence steps both read it from the state. Those two run side by side; presence
 * goes into a separate table that later steps copy onto the user records. After each network wait
 * a snapshot of generation and organization is checked, so a stale reply is dropped.
 */
#include "features/direct_messages/direct_messages_cubit.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"
#include "core/utils/debug_inspection.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/direct_messages/direct_messages_ranking.h"

#include <QPointer>
#include <algorithm>

namespace {

const QString kWhere = QStringLiteral("DirectMessagesCubit");

MessagesRequestEntity latestDirectMessages()
{
    MessagesRequestEntity request;
    // Anchored at the newest message with nothing after it, the request reaches back through the
    // latest 1500.
    request.anchor = MessageAnchor::newest();
    request.narrow = QList<MessageNarrowEntity>{{NarrowOperator::isFilter, QStringLiteral("dm")}};
    request.numBefore = 1500;
    request.numAfter = 0;
    request.applyMarkdown = true;
    request.clientGravatar = false;
    request.includeAnchor = true;
    return request;
}

} // namespace

DirectMessagesCubit::DirectMessagesCubit(std::shared_ptr<GetAllPresencesUseCase> getAllPresences,
                                         std::shared_ptr<GetUsersUseCase> getUsers,
                                         std::shared_ptr<GetMessagesUseCase> getMessages, QObject* parent)
    : Cubit<DirectMessagesState>(DirectMessagesState{}, parent), m_getAllPresences(std::move(getAllPresences)),
      m_getUsers(std::move(getUsers)), m_getMessages(std::move(getMessages))
{
}

DirectMessagesCubit::~DirectMessagesCubit() = default;

// Taken before a wait and compared after it by isCurrent.
DirectMessagesCubit::Step DirectMessagesCubit::step() const
{
    return Step{generation(), AppConstants::selectedOrganizationId()};
}

// Callers check their QPointer first, since this reads members of the holder.
bool DirectMessagesCubit::isCurrent(const Step& started) const
{
    return !isClosed() && started.generation == generation()
        && started.organizationId == AppConstants::selectedOrganizationId();
}

QCoro::Task<void> DirectMessagesCubit::getUsers()
{
    // Must precede the snapshot below, so that this load holds the new generation and earlier ones
    // become stale.
    nextGeneration();
    // User ids from an earlier load, perhaps of another organization, must not pick up old
    // presence.
    m_presence.clear();
    const Step started = step();
    QPointer<DirectMessagesCubit> self(this);
    auto getUsers = m_getUsers;
    setPending(true);
    try {
        const QList<UserEntity> users = co_await getUsers->call(UsersRequestEntity{});
        if (!self || !isCurrent(started))
            co_return;
        QList<DmUserEntity> dmUsers;
        dmUsers.reserve(users.size());
        for (const UserEntity& user : users)
            dmUsers.append(user.toDmUser());
        DirectMessagesState next = state();
        next.users = dmUsers;
        // Everyone is listed, unranked, while messages and presence are still loading.
        next.filteredUsers = dmUsers;
        setState(std::move(next));

        // Both start at once; each keeps its own failures.
        QCoro::Task<void> messages = getInitialMessages();
        QCoro::Task<void> presences = getAllPresences();
        co_await std::move(messages);
        co_await std::move(presences);
        if (!self || !isCurrent(started))
            co_return;
        // Needs the messages and presence gathered above; a failure here lands in the catch below
        // and skips the ranking.
        co_await getRecentDms();
        if (!self || !isCurrent(started))
            co_return;
        sortUsers();
        setPending(false);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        if (self && isCurrent(started))
            setPending(false);
    }
}

QCoro::Task<void> DirectMessagesCubit::getInitialMessages()
{
    const Step started = step();
    QPointer<DirectMessagesCubit> self(this);
    auto getMessages = m_getMessages;
    try {
        const MessagesResponseEntity reply = co_await getMessages->call(latestDirectMessages());
        if (!self || !isCurrent(started))
            co_return;
        QList<MessageEntity> unread;
        for (const MessageEntity& message : reply.messages) {
            if (message.isUnread())
                unread.append(message);
        }
        // The state is copied after the wait, so changes made meanwhile are kept.
        DirectMessagesState next = state();
        next.groupChats = DirectMessagesRanking::buildGroupChatsFromMessages(reply.messages);
        // Presence may have arrived before the messages, so what is known so far is applied before
        // the users are published again.
        next.users = DirectMessagesRanking::mapUnreadToUsers(reply.messages, withKnownPresence(next.users));
        next.unreadMessages = std::move(unread);
        next.allMessages = reply.messages;
        setState(std::move(next));
    } catch (...) {
        // Swallowed here so that the load goes on to the ranking with the messages already in the
        // state.
        DebugInspection::report(kWhere, std::current_exception());
    }
}

// Fills the presence table without emitting a state; the change shows when a later step publishes
// its lists.
QCoro::Task<void> DirectMessagesCubit::getAllPresences()
{
    const Step started = step();
    QPointer<DirectMessagesCubit> self(this);
    auto getAllPresences = m_getAllPresences;
    try {
        const PresencesResponseEntity reply = co_await getAllPresences->call();
        if (!self || !isCurrent(started))
            co_return;
        // This reference stays valid because nothing in the loop replaces the state.
        const QList<DmUserEntity>& users = state().users;
        for (const auto& entry : reply.presences) {
            const QString& email = entry.first;
            const PresenceEntity& presence = entry.second;
            const auto user = std::find_if(users.begin(), users.end(),
                                           [&](const DmUserEntity& u) { return u.email == email; });
            // Unknown addresses are skipped before the detail check, so they cannot end the walk.
            if (user == users.end())
                continue;
            // The walk ends at the first entry without an aggregated detail.
            if (!presence.aggregated)
                throw StateError(QStringLiteral("Presence of %1 has no aggregated detail").arg(email));
            m_presence.insert(user->userId, *presence.aggregated);
        }
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

// Contains no wait, so it finishes within the call and needs no staleness check of its own.
QCoro::Task<void> DirectMessagesCubit::getRecentDms()
{
    DirectMessagesState next = state();
    next.users = withKnownPresence(next.users);
    next.recentDmsUsers = DirectMessagesRanking::recentPartners(next.allMessages, next.users);
    next.filteredRecentDmsUsers = next.recentDmsUsers;
    setState(std::move(next));
    co_return;
}

void DirectMessagesCubit::sortUsers()
{
    DirectMessagesState next = state();
    // Presence is copied on first because the ranking depends on it.
    next.users = DirectMessagesRanking::sortUsers(withKnownPresence(next.users));
    next.filteredUsers = next.users;
    setState(std::move(next));
}

void DirectMessagesCubit::searchUsers(const QString& query)
{
    DirectMessagesState next = state();
    // Filters the full lists, not the previous result, so shortening the query brings users back.
    next.filteredUsers = DirectMessagesRanking::matching(next.users, query);
    next.filteredRecentDmsUsers = DirectMessagesRanking::matching(next.recentDmsUsers, query);
    setState(std::move(next));
}

// Works on its own copy of the list; users without a stored presence pass through unchanged.
QList<DmUserEntity> DirectMessagesCubit::withKnownPresence(QList<DmUserEntity> users) const
{
    for (DmUserEntity& user : users) {
        if (const auto found = m_presence.constFind(user.userId); found != m_presence.constEnd())
            user = user.copyWith(found->status, found->timestamp);
    }
    return users;
}

void DirectMessagesCubit::setPending(bool pending)
{
    DirectMessagesState next = state();
    next.isUsersPending = pending;
    setState(std::move(next));
}
