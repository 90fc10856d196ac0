#pragma once

#include "navigation/holders/organization_list.h"
#include "core/state/cubit.h"
#include "features/organizations/organizations_state.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class AddOrganizationUseCase;
class DeleteCsrftokenUseCase;
class DeleteSessionIdUseCase;
class DeleteTokenUseCase;
class GetOrganizationSettingsUseCase;
class MultiPollingService;
class OrganizationSwitcherService;
class OrganizationsStream;
class PreferencesStore;
class ProfileCubit;
class RemoveOrganizationUseCase;
class WatchOrganizationsUseCase;
struct DeleteMessageEventEntity;
struct MessageEventEntity;
struct UpdateMessageFlagsEventEntity;

// The collaborators of OrganizationsCubit; the three credential deletions
// forget a removed organization's stored credentials.
struct OrganizationsCubitDependencies {
    std::shared_ptr<WatchOrganizationsUseCase> watchOrganizations;
    std::shared_ptr<AddOrganizationUseCase> addOrganization;
    std::shared_ptr<GetOrganizationSettingsUseCase> getOrganizationSettings;
    std::shared_ptr<RemoveOrganizationUseCase> removeOrganization;
    std::shared_ptr<OrganizationSwitcherService> switcher;
    std::shared_ptr<MultiPollingService> hub;
    std::shared_ptr<ProfileCubit> profile;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<DeleteTokenUseCase> deleteToken;
    std::shared_ptr<DeleteSessionIdUseCase> deleteSessionId;
    std::shared_ptr<DeleteCsrftokenUseCase> deleteCsrftoken;
};

// The app-wide organization list: mirrors the organizations table, keeps the
// selection the screens show, counts unread messages per organization from
// the real-time events of every connected organization, and offers select,
// add and remove. None of the operations passes a failure on; failures reach
// the debug hook.
class OrganizationsCubit : public Cubit<OrganizationsState>, public OrganizationList {
    Q_OBJECT
public:
    explicit OrganizationsCubit(OrganizationsCubitDependencies dependencies, QObject* parent = nullptr);
    ~OrganizationsCubit() override;

    // Shows the organization as selected at once, makes it current and
    // reloads the own user; a failed switch puts the previous selection back
    // unless a later switch has replaced it meanwhile.
    QCoro::Task<void> selectOrganization(OrganizationEntity organization);
    // The listed organization with that id; nothing for an unknown id.
    QCoro::Task<void> selectOrganization(qint64 id) override;
    // Stores the organization of the link with its server's name and icon;
    // it is neither selected nor signed in. The list follows from the table.
    QCoro::Task<void> addOrganization(QString baseUrl) override;
    // Switches to the first other organization (when there is one), deletes
    // the row, forgets a stored selection that still names it, closes its
    // connection and deletes its stored credentials.
    QCoro::Task<void> removeOrganization(qint64 id) override;

    QList<OrganizationRow> organizations() const override;
    std::optional<qint64> selectedOrganizationId() const override { return state().selectedOrganizationId; }
    CubitBase* stateNotifier() override { return this; }

protected:
    void onClose() override;

private:
    void onOrganizationsUpdated(const QList<OrganizationEntity>& organizations);
    void onMessageEvent(const std::shared_ptr<const MessageEventEntity>& event);
    void onMessageFlagsEvent(const std::shared_ptr<const UpdateMessageFlagsEventEntity>& event);
    void onDeleteMessageEvent(const std::shared_ptr<const DeleteMessageEventEntity>& event);
    void onProfileStateChanged();
    void setSelected(qint64 id);
    // Emits the state with every row's unread set taken from the counts.
    void emitWithUnread(OrganizationsState next);
    void changeUnread(qint64 organizationId, const std::function<void(OrderedIdSet&)>& change);

    OrganizationsCubitDependencies m_deps;
    std::unique_ptr<OrganizationsStream> m_organizationsStream;
    quint64 m_switches = 0;
};
