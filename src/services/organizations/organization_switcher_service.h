#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class PreferencesStore;
struct OrganizationEntity;

// Makes one organization current for the whole process: the process-wide
// base URL and id, the two stored preferences, then a re-evaluation of the
// sign-in of that organization. The authorization holder is reached through
// a provider given at construction, so it is resolved only at each switch.
class OrganizationSwitcherService {
public:
    // Whether the organization it found current is signed in.
    using RefreshAuthorization = std::function<QCoro::Task<bool>()>;

    OrganizationSwitcherService(std::shared_ptr<PreferencesStore> preferences,
                                RefreshAuthorization refreshAuthorization);
    virtual ~OrganizationSwitcherService();

    // Failures are passed on. A preference that cannot be written puts the
    // previous organization back everywhere, so the base URL and the stored
    // preferences never name two different servers; a failed refresh leaves
    // the new organization current.
    virtual QCoro::Task<void> selectOrganization(OrganizationEntity organization);
    // The two halves of a switch, for a caller that announces the new
    // organization only once requests go to its server: `store` makes it
    // current (or throws with the previous one put back), `refresh` then
    // re-evaluates its sign-in and says whether it is signed in.
    void store(const OrganizationEntity& organization);
    QCoro::Task<bool> refresh();

private:
    void writePreferences(const QString& baseUrl, qint64 id);

    std::shared_ptr<PreferencesStore> m_preferences;
    RefreshAuthorization m_refreshAuthorization;
};
