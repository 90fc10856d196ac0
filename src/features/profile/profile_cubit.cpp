#include "features/profile/profile_cubit.h"

#include "core/config/app_constants.h"
#include "core/utils/debug_inspection.h"
#include "domain/users/entities/update_presence_request_entity.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {
const QString kWhere = QStringLiteral("ProfileCubit");
}

ProfileCubit::ProfileCubit(std::shared_ptr<GetOwnUserUseCase> getOwnUser,
                           std::shared_ptr<UpdatePresenceUseCase> updatePresence, QObject* parent)
    : Cubit<ProfileState>(ProfileState{}, parent), m_getOwnUser(std::move(getOwnUser)),
      m_updatePresence(std::move(updatePresence))
{
    connect(this, &CubitBase::stateChanged, this, &ProfileCubit::shownUserChanged);
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &ProfileCubit::shownUserChanged));
}

const UserEntity* ProfileCubit::shownUser() const
{
    const ProfileState& current = state();
    if (!current.user || current.organizationId != AppConstants::selectedOrganizationId())
        return nullptr;
    return &*current.user;
}

QString ProfileCubit::shownFullName() const
{
    const UserEntity* user = shownUser();
    return user ? user->fullName : QString();
}

QString ProfileCubit::shownAvatarUrl() const
{
    const UserEntity* user = shownUser();
    return user ? user->avatarUrl.value_or(QString()) : QString();
}

QString ProfileCubit::email() const
{
    const UserEntity* user = shownUser();
    return user ? user->email : QString();
}

QString ProfileCubit::userIdText() const
{
    const UserEntity* user = shownUser();
    return user ? QString::number(user->userId) : QString();
}

QString ProfileCubit::timezone() const
{
    const UserEntity* user = shownUser();
    return user ? user->timezone : QString();
}

QString ProfileCubit::teamPosition() const
{
    const UserEntity* user = shownUser();
    return user ? user->teamPosition : QString();
}

QString ProfileCubit::manager() const
{
    const UserEntity* user = shownUser();
    return user ? user->manager : QString();
}

QString ProfileCubit::profileLink() const
{
    const UserEntity* user = shownUser();
    if (!user)
        return {};
    return AppConstants::baseUrl() + QStringLiteral("/#user/") + QString::number(user->userId);
}

bool ProfileCubit::copyProfileLink() const
{
    const QString link = profileLink();
    if (link.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(link);
    return true;
}

ProfileCubit::~ProfileCubit() = default;

QCoro::Task<void> ProfileCubit::getOwnUser()
{
    const quint64 load = ++m_userLoads;
    const std::optional<qint64> organizationId = AppConstants::selectedOrganizationId();
    QPointer<ProfileCubit> self(this);
    auto getOwnUser = m_getOwnUser;
    try {
        UserEntity user = co_await getOwnUser->call();
        // Two loads may run at once (the shell's and the chat list's): the
        // earlier one's reply counts until the later one's has come.
        if (!self || load < m_appliedUserLoad || organizationId != AppConstants::selectedOrganizationId())
            co_return;
        m_appliedUserLoad = load;
        setState(ProfileState{std::move(user), organizationId});
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        if (self && load == m_userLoads && organizationId == AppConstants::selectedOrganizationId())
            forgetOtherOrganizationsUser(organizationId);
    }
}

void ProfileCubit::forgetUserOf(qint64 organizationId)
{
    if (state().organizationId != organizationId)
        return;
    // A reply to a load begun before counts as overtaken.
    m_appliedUserLoad = ++m_userLoads;
    if (state().user)
        setState(ProfileState{std::nullopt, organizationId});
}

void ProfileCubit::forgetOtherOrganizationsUser(std::optional<qint64> organizationId)
{
    // Another server's user must not pass for this organization's.
    if (state().user && state().organizationId != organizationId)
        setState(ProfileState{std::nullopt, organizationId});
}

QCoro::Task<void> ProfileCubit::updatePresence(UpdatePresenceRequestEntity request)
{
    if (request.status == m_myPresence)
        co_return;
    m_myPresence = request.status;
    request.lastUpdateId = m_presenceLastUpdateId;
    QPointer<ProfileCubit> self(this);
    auto update = m_updatePresence;
    try {
        const UpdatePresenceResponseEntity reply = co_await update->call(request);
        if (self && reply.presenceLastUpdateId)
            m_presenceLastUpdateId = *reply.presenceLastUpdateId;
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

QCoro::Task<void> ProfileCubit::updatePresence(PresenceReport report)
{
    UpdatePresenceRequestEntity request;
    request.lastUpdateId = report.lastUpdateId;
    request.newUserInput = report.newUserInput;
    request.pingOnly = report.pingOnly;
    request.status = report.status;
    co_await updatePresence(request);
}

std::optional<QString> ProfileCubit::avatarUrl() const
{
    return state().user ? state().user->avatarUrl : std::nullopt;
}

QString ProfileCubit::fullName() const
{
    return state().user ? state().user->fullName : QString();
}

std::optional<UserRole> ProfileCubit::role() const
{
    return state().user ? std::optional<UserRole>(state().user->role) : std::nullopt;
}
