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
    // The user as the profile screens show it: none while no user is
    // loaded or the one loaded belongs to another organization than the
    // current one (its id would name a stranger on the new server).
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY shownUserChanged)
    Q_PROPERTY(QString shownFullName READ shownFullName NOTIFY shownUserChanged)
    Q_PROPERTY(QString shownAvatarUrl READ shownAvatarUrl NOTIFY shownUserChanged)
    Q_PROPERTY(QString email READ email NOTIFY shownUserChanged)
    Q_PROPERTY(QString userIdText READ userIdText NOTIFY shownUserChanged)
    Q_PROPERTY(QString timezone READ timezone NOTIFY shownUserChanged)
    Q_PROPERTY(QString teamPosition READ teamPosition NOTIFY shownUserChanged)
    Q_PROPERTY(QString manager READ manager NOTIFY shownUserChanged)
public:
    ProfileCubit(std::shared_ptr<GetOwnUserUseCase> getOwnUser, std::shared_ptr<UpdatePresenceUseCase> updatePresence,
                 QObject* parent = nullptr);
    ~ProfileCubit() override;

    // Loads the own user of the current organization. Errors reach the debug
    // hook only; a failure leaves the user as it was unless that user belongs
    // to another organization, which leaves none. A reply older than one
    // applied already, or overtaken by an organization switch, is dropped.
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

    const UserEntity* shownUser() const;
    bool hasUser() const { return shownUser() != nullptr; }
    QString shownFullName() const;
    QString shownAvatarUrl() const;
    QString email() const;
    QString userIdText() const;
    QString timezone() const;
    QString teamPosition() const;
    QString manager() const;

    // "<current base URL>/#user/<id>"; "" while no user is shown.
    QString profileLink() const;
    // Puts the profile link on the system clipboard; false while no user is shown.
    Q_INVOKABLE bool copyProfileLink() const;

    // Signed out of that organization: its user is shown no more, and a
    // load still under way for it is dropped.
    void forgetUserOf(qint64 organizationId);

    PresenceStatus myPresence() const { return m_myPresence; }
    qint64 presenceLastUpdateId() const { return m_presenceLastUpdateId; }

Q_SIGNALS:
    void shownUserChanged();

private:
    void forgetOtherOrganizationsUser(std::optional<qint64> organizationId);

    std::shared_ptr<GetOwnUserUseCase> m_getOwnUser;
    std::shared_ptr<UpdatePresenceUseCase> m_updatePresence;
    PresenceStatus m_myPresence = PresenceStatus::idle;
    qint64 m_presenceLastUpdateId = -1;
    quint64 m_userLoads = 0;
    quint64 m_appliedUserLoad = 0;
};
