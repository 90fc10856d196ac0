#pragma once

#include "navigation/holders/organization_list.h"
#include "core/state/cubit.h"
#include "features/organizations/organization_unread_tally.h"
#include "features/organizations/organizations_state.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <map>
#include <memory>
#include <optional>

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
    // What an organization's last queue registration listed; the hub's
    // connections when not given.
    std::function<std::optional<QueueRegistration>(qint64 organizationId)> registrationOf;
};

// The app-wide organization list: mirrors the organizations table, keeps the
// selection the screens show, counts each connected organization's unread
// messages as its chat list counts them (from its queue registration, then
// its events), and offers select, add and remove. None of the operations passes a failure on; failures reach
// the debug hook.
class OrganizationsCubit : public Cubit<OrganizationsState>, public OrganizationList {
    Q_OBJECT
public:
    explicit OrganizationsCubit(OrganizationsCubitDependencies dependencies, QObject* parent = nullptr);
    ~OrganizationsCubit() override;

    // Shows the organization as selected at once, makes it current and,
    // once it is found signed in, reloads the own user; a failed switch puts
    // the previous selection back unless a later switch has replaced it
    // meanwhile.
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
    void onQueueRegistered(qint64 organizationId);
    void onConnectionClosed(qint64 organizationId);
    void onProfileStateChanged();
    void setSelected(qint64 id);
    // Hands one event to the organization's tally and shows a changed count.
    template <typename Change>
    void tally(qint64 organizationId, Change change);
    void showCount(qint64 organizationId);

    OrganizationsCubitDependencies m_deps;
    std::unique_ptr<OrganizationsStream> m_organizationsStream;
    // Only organizations with a registered queue have one.
    std::map<qint64, OrganizationUnreadTally> m_tallies;
    quint64 m_switches = 0;
};
