/*
 * Loads a channel's members in two awaited steps, users and then presences, and publishes them
 * joined as one loaded state. Each load takes a generation number and compares it after each
 * await, so a slower earlier load cannot overwrite the state of a later one. State equality is
 * defined here too, as it has to look at presence.
 */
#include "features/messages/channel_members_info_cubit.h"

#include "core/utils/debug_inspection.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"

#include <QPointer>

namespace {
const QString kWhere = QStringLiteral("ChannelMembersInfoCubit");

// Two entries of one user whose presence timestamps are 100 and 160 are different here, and so are
// equal unread ids in another order.
bool sameMember(const DmUserEntity& a, const DmUserEntity& b)
{
    return a == b && a.email == b.email && a.presenceStatus == b.presenceStatus
        && a.presenceTimestamp == b.presenceTimestamp && a.unreadMessages.sameOrder(b.unreadMessages);
}

// Idle at 0 unless the presence has an aggregated detail.
QList<DmUserEntity> withPresence(const QList<UserEntity>& users, const PresencesResponseEntity& presences)
{
    QList<DmUserEntity> members;
    members.reserve(users.size());
    for (const UserEntity& user : users) {
        DmUserEntity member = user.toDmUser();
        const PresenceEntity* presence = presences.find(user.email);
        // A user without a presence entry, or with one that lacks the aggregated detail, keeps
        // what toDmUser() gave.
        if (presence && presence->aggregated)
            member = member.copyWith(presence->aggregated->status, presence->aggregated->timestamp);
        members.append(std::move(member));
    }
    return members;
}

} // namespace

bool operator==(const ChannelMembersInfoState& a, const ChannelMembersInfoState& b)
{
    // With both end iterators given, lists of different length are unequal and neither is read
    // past its end.
    return a.kind == b.kind && std::equal(a.users.begin(), a.users.end(), b.users.begin(), b.users.end(), sameMember);
}

ChannelMembersInfoCubit::ChannelMembersInfoCubit(std::shared_ptr<GetUsersUseCase> getUsers,
                                                 std::shared_ptr<GetAllPresencesUseCase> getAllPresences,
                                                 QObject* parent)
    : Cubit<ChannelMembersInfoState>(ChannelMembersInfoState{}, parent), m_getUsers(std::move(getUsers)),
      m_getAllPresences(std::move(getAllPresences))
{
}

ChannelMembersInfoCubit::~ChannelMembersInfoCubit() = default;

QCoro::Task<void> ChannelMembersInfoCubit::getUsers(OrderedIdSet memberIds)
{
    const quint64 load = nextGeneration();
    // The holder may be destroyed during an await. The pointer then reads null, and the local
    // copies keep the use cases alive for the rest of the coroutine.
    QPointer<ChannelMembersInfoCubit> self(this);
    auto getUsers = m_getUsers;
    auto getAllPresences = m_getAllPresences;
    setState(ChannelMembersInfoState{ChannelMembersInfoState::Kind::loading, {}});
    try {
        const QList<UserEntity> users = co_await getUsers->call(UsersRequestEntity{memberIds.toList()});
        if (!self || load != generation())
            co_return;
        const PresencesResponseEntity presences = co_await getAllPresences->call();
        if (!self || load != generation())
            co_return;
        setState(ChannelMembersInfoState{ChannelMembersInfoState::Kind::loaded, withPresence(users, presences)});
    } catch (...) {
        // A superseded load still reports its error; only the state change is held back.
        DebugInspection::report(kWhere, std::current_exception());
        if (self && load == generation())
            setState(ChannelMembersInfoState{ChannelMembersInfoState::Kind::failure, {}});
    }
}
