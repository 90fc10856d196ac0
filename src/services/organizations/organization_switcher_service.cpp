/*
 * Switches the process to another organization in two steps. The store step changes the
 * process-wide values first and the stored preferences second, and undoes both when a write fails.
 * The refresh step then asks the provider whether the organization now current is signed in, so it
 * must run after the store.
 */
#include "services/organizations/organization_switcher_service.h"

#include "core/config/app_constants.h"
#include "core/config/organization_switch.h"
#include "core/config/preferences_store.h"
#include "core/errors/storage_error.h"
#include "core/http_adapters/base_url.h"
#include "domain/organizations/entities/organization_entity.h"

#include <optional>

namespace {

const QString kBaseUrlKey = QString::fromLatin1(AppConstants::baseUrlKey);
const QString kSelectedIdKey = QString::fromLatin1(AppConstants::selectedOrganizationIdKey);

// What the switch overwrites, to put back when a preference write fails.
struct CurrentOrganization {
    QString baseUrl;
    // None while no organization is selected.
    std::optional<qint64> id;
    // None when the key was absent, which differs from an empty value.
    std::optional<QString> storedBaseUrl;
    std::optional<QString> storedId;
};

void restoreStored(PreferencesStore& preferences, const QString& key, const std::optional<QString>& value)
{
    // A key that was absent before the switch is removed again rather than left with an empty
    // value.
    if (value)
        preferences.setString(key, *value);
    else
        preferences.remove(key);
}

} // namespace

OrganizationSwitcherService::OrganizationSwitcherService(std::shared_ptr<PreferencesStore> preferences,
                                                         RefreshAuthorization refreshAuthorization)
    : m_preferences(std::move(preferences)), m_refreshAuthorization(std::move(refreshAuthorization))
{
}

OrganizationSwitcherService::~OrganizationSwitcherService() = default;

QCoro::Task<void> OrganizationSwitcherService::selectOrganization(OrganizationEntity organization)
{
    // A failed store throws here, so no refresh runs for an organization that did not become
    // current.
    store(organization);
    co_await refresh();
}

void OrganizationSwitcherService::store(const OrganizationEntity& organization)
{
    const QString baseUrl = normalizeBaseUrl(organization.baseUrl);
    // Taken before anything is overwritten, since the rollback below depends on these four values.
    const CurrentOrganization previous{AppConstants::baseUrl(), AppConstants::selectedOrganizationId(),
                                       m_preferences->getString(kBaseUrlKey), m_preferences->getString(kSelectedIdKey)};
    // Announced while the old values are still in place. Choosing the current organization again,
    // with the same id and the same normalized URL, announces nothing; a changed URL under the
    // same id does.
    if (previous.id != organization.id || normalizeBaseUrl(previous.baseUrl) != baseUrl)
        OrganizationSwitch::announce();
    AppConstants::setBaseUrl(baseUrl);
    AppConstants::setSelectedOrganizationId(organization.id);
    try {
        writePreferences(baseUrl, organization.id);
    } catch (...) {
        // The process-wide values go back first, then the stored ones, and the caller gets the
        // original error.
        AppConstants::setBaseUrl(previous.baseUrl);
        AppConstants::setSelectedOrganizationId(previous.id);
        restoreStored(*m_preferences, kBaseUrlKey, previous.storedBaseUrl);
        restoreStored(*m_preferences, kSelectedIdKey, previous.storedId);
        throw;
    }
}

QCoro::Task<bool> OrganizationSwitcherService::refresh()
{
    // Copied: the provider may be replaced while the refresh runs.
    const RefreshAuthorization refreshAuthorization = m_refreshAuthorization;
    // Without a provider the organization counts as not signed in.
    if (!refreshAuthorization)
        co_return false;
    co_return co_await refreshAuthorization();
}

void OrganizationSwitcherService::writePreferences(const QString& baseUrl, qint64 id)
{
    // The base URL last: requests take their server from it, so a failure
    // before it never pairs the new server with the old credentials.
    if (!m_preferences->setInt(kSelectedIdKey, id))
        throw StorageError(QStringLiteral("The preference \"selectedOrganizationId\" could not be written"));
    if (!m_preferences->setString(kBaseUrlKey, baseUrl))
        throw StorageError(QStringLiteral("The preference \"baseUrl\" could not be written"));
}
