#pragma once

#include "navigation/holders/own_profile.h"
#include "core/enums/presence_status.h"
#include "core/state/cubit.h"
#include "features/profile/profile_state.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetOwnUserUseCase;
class UpdatePresenceUseCase;
struct UpdatePresenceRequestEntity;

// The app-wide holder of the signed-in user and of the own presence. The
// presence bookkeeping (the status last sent and the server's last update
// id) is one value for the process and never emits a state.
class ProfileCubit : public Cubit<ProfileState>, public OwnProfile {
    Q_OBJECT
public:
    ProfileCubit(std::shared_ptr<GetOwnUserUseCase> getOwnUser, std::shared_ptr<UpdatePresenceUseCase> updatePresence,
                 QObject* parent = nullptr);
    ~ProfileCubit() override;

    // Loads the own user of the current organization. Errors reach the debug
    // hook only; a failure leaves the user as it was unless that user belongs
    // to another organization, which leaves none. A reply that a later load
    // or an organization switch has overtaken is dropped.
    QCoro::Task<void> getOwnUser() override;
    // Sends the request unless its status equals the last one sent; the
    // request's last update id is replaced by the stored one. Errors reach the
    // debug hook only, and the status still counts as sent.
    QCoro::Task<void> updatePresence(UpdatePresenceRequestEntity request);
    QCoro::Task<void> updatePresence(PresenceReport report) override;
    std::optional<QString> avatarUrl() const override;
    QString fullName() const override;
    std::optional<UserRole> role() const override;
    CubitBase* stateNotifier() override { return this; }

    PresenceStatus myPresence() const { return m_myPresence; }
    qint64 presenceLastUpdateId() const { return m_presenceLastUpdateId; }

private:
    void forgetOtherOrganizationsUser(std::optional<qint64> organizationId);

    std::shared_ptr<GetOwnUserUseCase> m_getOwnUser;
    std::shared_ptr<UpdatePresenceUseCase> m_updatePresence;
    PresenceStatus m_myPresence = PresenceStatus::idle;
    qint64 m_presenceLastUpdateId = -1;
    quint64 m_userLoads = 0;
};
