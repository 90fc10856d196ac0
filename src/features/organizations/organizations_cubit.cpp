#include "features/organizations/organizations_cubit.h"

#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/http_adapters/base_url.h"
#include "core/utils/debug_inspection.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/organizations/repositories/organizations_stream.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/organizations/usecases/remove_organization_use_case.h"
#include "domain/organizations/usecases/watch_organizations_use_case.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/profile/profile_cubit.h"
#include "services/organizations/organization_switcher_service.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"

#include <QPointer>
#include <algorithm>

namespace {

const QString kWhere = QStringLiteral("OrganizationsCubit");

// Runs one credential deletion; its failure reaches the debug hook so the
// other two still run.
QCoro::Task<void> deleteReporting(QCoro::Task<void> deletion)
{
    try {
        co_await std::move(deletion);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

} // namespace

OrganizationsCubit::OrganizationsCubit(OrganizationsCubitDependencies dependencies, QObject* parent)
    : Cubit<OrganizationsState>(OrganizationsState{}, parent), m_deps(std::move(dependencies))
{
    if (!m_deps.registrationOf) {
        m_deps.registrationOf = [hub = m_deps.hub](qint64 organizationId) {
            return hub->registration(organizationId);
        };
    }
    m_organizationsStream = m_deps.watchOrganizations->call();
    connect(m_organizationsStream.get(), &OrganizationsStream::organizationsChanged, this,
            &OrganizationsCubit::onOrganizationsUpdated);
    connect(m_organizationsStream.get(), &OrganizationsStream::errorOccurred, this,
            [](const QString& message) { DebugInspection::report(kWhere, message); });
    MultiPollingService* hub = m_deps.hub.get();
    track(connect(hub, &MultiPollingService::queueRegistered, this, &OrganizationsCubit::onQueueRegistered));
    track(connect(hub, &MultiPollingService::connectionClosed, this, &OrganizationsCubit::onConnectionClosed));
    track(connect(hub, &MultiPollingService::messageEvent, this, [this](const MessageEventPtr& event) {
        tally(event ? event->organizationId : -1, [&](OrganizationUnreadTally& t) { return t.message(event->message); });
    }));
    track(connect(hub, &MultiPollingService::messageFlagsEvent, this, [this](const UpdateMessageFlagsEventPtr& event) {
        tally(event ? event->organizationId : -1, [&](OrganizationUnreadTally& t) { return t.flags(*event); });
    }));
    // A deleted message can never be read: it would stay counted for ever.
    track(connect(hub, &MultiPollingService::deleteMessageEvent, this, [this](const DeleteMessageEventPtr& event) {
        tally(event ? event->organizationId : -1, [&](OrganizationUnreadTally& t) { return t.deleted(event->messageId); });
    }));
    track(connect(hub, &MultiPollingService::updateMessageEvent, this, [this](const UpdateMessageEventPtr& event) {
        tally(event ? event->organizationId : -1, [&](OrganizationUnreadTally& t) { return t.moved(*event); });
    }));
    track(connect(hub, &MultiPollingService::subscriptionEvent, this, [this](const SubscriptionEventPtr& event) {
        tally(event ? event->organizationId : -1, [&](OrganizationUnreadTally& t) { return t.subscription(*event); });
    }));
    track(connect(hub, &MultiPollingService::userTopicEvent, this, [this](const UserTopicEventPtr& event) {
        tally(event ? event->organizationId : -1, [&](OrganizationUnreadTally& t) { return t.userTopic(*event); });
    }));
    track(connect(m_deps.profile.get(), &CubitBase::stateChanged, this, &OrganizationsCubit::onProfileStateChanged));
    m_organizationsStream->listen();
    onProfileStateChanged();
    // Queues registered before this holder was made count from their registration.
    for (const auto& [organizationId, connection] : hub->connections()) {
        if (connection && connection->queueId())
            onQueueRegistered(organizationId);
    }
}

OrganizationsCubit::~OrganizationsCubit() = default;

void OrganizationsCubit::onClose()
{
    m_organizationsStream.reset();
}

template <typename Change>
void OrganizationsCubit::tally(qint64 organizationId, Change change)
{
    const auto found = m_tallies.find(organizationId);
    if (found == m_tallies.end() || isClosed())
        return;
    if (change(found->second))
        showCount(organizationId);
}

void OrganizationsCubit::showCount(qint64 organizationId)
{
    const auto found = m_tallies.find(organizationId);
    const std::optional<qsizetype> count =
        found == m_tallies.end() ? std::nullopt : std::optional<qsizetype>(found->second.count());
    const auto shown = state().unreadCounts.find(organizationId);
    const std::optional<qsizetype> before =
        shown == state().unreadCounts.end() ? std::nullopt : std::optional<qsizetype>(shown->second);
    if (count == before)
        return;
    OrganizationsState next = state();
    if (count)
        next.unreadCounts[organizationId] = *count;
    else
        next.unreadCounts.erase(organizationId);
    setState(std::move(next));
}

void OrganizationsCubit::onQueueRegistered(qint64 organizationId)
{
    const std::optional<QueueRegistration> registration = m_deps.registrationOf(organizationId);
    if (!registration || isClosed())
        return;
    // A new queue lists the unread messages afresh: what the old one
    // missed while it was gone is in this list, and nothing else is.
    m_tallies[organizationId].reset(*registration);
    showCount(organizationId);
}

// Signed out or removed: no queue keeps the count right any more.
void OrganizationsCubit::onConnectionClosed(qint64 organizationId)
{
    if (m_tallies.erase(organizationId) > 0 && !isClosed())
        showCount(organizationId);
}

void OrganizationsCubit::onOrganizationsUpdated(const QList<OrganizationEntity>& organizations)
{
    OrganizationsState next = state();
    next.organizations = organizations;
    std::optional<qint64> candidate =
        next.selectedOrganizationId ? next.selectedOrganizationId : AppConstants::selectedOrganizationId();
    if (candidate && !next.organization(*candidate))
        candidate = organizations.isEmpty() ? std::nullopt : std::optional<qint64>(organizations.first().id);
    if (candidate)
        next.selectedOrganizationId = candidate;
    // Counts of organizations that are gone would only linger.
    std::erase_if(next.unreadCounts, [&next](const auto& entry) { return !next.organization(entry.first); });
    std::erase_if(m_tallies, [&next](const auto& entry) { return !next.organization(entry.first); });
    setState(std::move(next));
}

void OrganizationsCubit::onProfileStateChanged()
{
    const ProfileState& profile = m_deps.profile->state();
    if (!profile.user)
        return;
    const OrganizationsState& current = state();
    if (current.selfUser && current.selfUser->userId == profile.user->userId
        && current.selfUserOrganizationId == profile.organizationId)
        return;
    OrganizationsState next = current;
    next.selfUser = profile.user;
    next.selfUserOrganizationId = profile.organizationId;
    setState(std::move(next));
}

void OrganizationsCubit::setSelected(qint64 id)
{
    OrganizationsState next = state();
    next.selectedOrganizationId = id;
    setState(std::move(next));
}

QCoro::Task<void> OrganizationsCubit::selectOrganization(OrganizationEntity organization)
{
    if (state().selectedOrganizationId == organization.id)
        co_return;
    const std::optional<qint64> previous = state().selectedOrganizationId;
    const quint64 attempt = ++m_switches;
    QPointer<OrganizationsCubit> self(this);
    auto switcher = m_deps.switcher;
    auto profile = m_deps.profile;
    try {
        // Stored before it is announced: whoever follows the selection
        // (the messenger's loads) reaches the new server at once, never
        // the previous one under the new organization's name.
        switcher->store(organization);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        co_return;
    }
    setSelected(organization.id);
    try {
        // An organization not signed in is asked nothing but its sign-in.
        if (co_await switcher->refresh())
            co_await profile->getOwnUser();
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        if (self && attempt == m_switches && previous)
            setSelected(*previous);
    }
}

QCoro::Task<void> OrganizationsCubit::selectOrganization(qint64 id)
{
    const OrganizationEntity* organization = state().organization(id);
    if (!organization) {
        DebugInspection::report(kWhere, QStringLiteral("Organization not found: %1").arg(id));
        co_return;
    }
    co_await selectOrganization(OrganizationEntity(*organization));
}

QCoro::Task<void> OrganizationsCubit::addOrganization(QString baseUrl)
{
    auto getSettings = m_deps.getOrganizationSettings;
    auto add = m_deps.addOrganization;
    try {
        const QString url = normalizeBaseUrl(baseUrl);
        const ServerSettingsEntity settings = co_await getSettings->call(url);
        OrganizationRequestEntity request{settings.realmName, settings.realmIcon, url, {}};
        co_await add->call(std::move(request));
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

QCoro::Task<void> OrganizationsCubit::removeOrganization(qint64 id)
{
    // Everything after the first await goes through these copies: the removal
    // runs to its end even if the holder is gone by then.
    const OrganizationsCubitDependencies deps = m_deps;
    const OrganizationEntity* removed = state().organization(id);
    const std::optional<QString> removedBaseUrl =
        removed ? std::optional<QString>(normalizeBaseUrl(removed->baseUrl)) : std::nullopt;
    std::optional<OrganizationEntity> next;
    for (const OrganizationEntity& organization : state().organizations) {
        if (organization.id != id) {
            next = organization;
            break;
        }
    }
    if (next && state().organizations.size() > 1)
        co_await selectOrganization(*next);

    try {
        co_await deps.removeOrganization->call(id);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        co_return;
    }
    // A selection that a switch has just stored must survive the removal.
    const QString selectedKey = QString::fromLatin1(AppConstants::selectedOrganizationIdKey);
    if (deps.preferences->getInt(selectedKey) == id && !deps.preferences->remove(selectedKey))
        DebugInspection::report(kWhere, QStringLiteral("The preference \"selectedOrganizationId\" could not be removed"));
    try {
        co_await deps.hub->closeConnection(id);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    // The row is gone: its credentials must not outlive it, even when the
    // connection could not be closed cleanly.
    if (!removedBaseUrl)
        co_return;
    co_await deleteReporting(deps.deleteToken->call(*removedBaseUrl));
    co_await deleteReporting(deps.deleteSessionId->call(*removedBaseUrl));
    co_await deleteReporting(deps.deleteCsrftoken->call(*removedBaseUrl));
}

QList<OrganizationRow> OrganizationsCubit::organizations() const
{
    QList<OrganizationRow> rows;
    rows.reserve(state().organizations.size());
    for (const OrganizationEntity& organization : state().organizations)
        rows.append({organization.id, organization.name, organization.imageUrl(), state().unreadCount(organization.id),
                     organization.baseUrl});
    return rows;
}
