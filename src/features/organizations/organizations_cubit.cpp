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
    m_organizationsStream = m_deps.watchOrganizations->call();
    connect(m_organizationsStream.get(), &OrganizationsStream::organizationsChanged, this,
            &OrganizationsCubit::onOrganizationsUpdated);
    connect(m_organizationsStream.get(), &OrganizationsStream::errorOccurred, this,
            [](const QString& message) { DebugInspection::report(kWhere, message); });
    track(connect(m_deps.hub.get(), &MultiPollingService::messageEvent, this, &OrganizationsCubit::onMessageEvent));
    track(connect(m_deps.hub.get(), &MultiPollingService::messageFlagsEvent, this,
                  &OrganizationsCubit::onMessageFlagsEvent));
    track(connect(m_deps.hub.get(), &MultiPollingService::deleteMessageEvent, this,
                  &OrganizationsCubit::onDeleteMessageEvent));
    track(connect(m_deps.profile.get(), &CubitBase::stateChanged, this, &OrganizationsCubit::onProfileStateChanged));
    m_organizationsStream->listen();
    onProfileStateChanged();
}

OrganizationsCubit::~OrganizationsCubit() = default;

void OrganizationsCubit::onClose()
{
    m_organizationsStream.reset();
}

void OrganizationsCubit::emitWithUnread(OrganizationsState next)
{
    for (OrganizationEntity& organization : next.organizations) {
        const auto it = next.unreadMessages.find(organization.id);
        organization.unreadMessages = it == next.unreadMessages.end() ? OrderedIdSet{} : it->second;
    }
    setState(std::move(next));
}

// One organization's unread set, changed in place. Copying the state would
// copy the whole set with every message, and the set grows through a busy
// day: the state is taken instead, and the organization's row lets go of
// its share of the set first. Called only for a change that is real.
void OrganizationsCubit::changeUnread(qint64 organizationId, const std::function<void(OrderedIdSet&)>& change)
{
    if (isClosed())
        return;
    OrganizationsState next = takeState();
    for (OrganizationEntity& organization : next.organizations) {
        if (organization.id == organizationId)
            organization.unreadMessages = OrderedIdSet{};
    }
    change(next.unreadMessages[organizationId]);
    emitWithUnread(std::move(next));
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
    std::erase_if(next.unreadMessages, [&next](const auto& entry) { return !next.organization(entry.first); });
    emitWithUnread(std::move(next));
}

void OrganizationsCubit::onMessageEvent(const std::shared_ptr<const MessageEventEntity>& event)
{
    if (!event)
        return;
    const OrganizationsState& current = state();
    // A user id means something only in the organization it was loaded for.
    const bool own = current.selfUser && current.selfUserOrganizationId == event->organizationId
        && current.selfUser->userId == event->message.senderId;
    if (own || !current.organization(event->organizationId))
        return;
    const auto it = current.unreadMessages.find(event->organizationId);
    if (it != current.unreadMessages.end() && it->second.contains(event->message.id))
        return;
    changeUnread(event->organizationId, [&event](OrderedIdSet& unread) { unread.insert(event->message.id); });
}

void OrganizationsCubit::onMessageFlagsEvent(const std::shared_ptr<const UpdateMessageFlagsEventEntity>& event)
{
    if (!event || event->flag != MessageFlag::read || event->op != UpdateMessageFlagsOp::add)
        return;
    const auto it = state().unreadMessages.find(event->organizationId);
    if (it == state().unreadMessages.end())
        return;
    const OrderedIdSet& current = it->second;
    const bool any = event->all ? !current.isEmpty()
                                : std::any_of(event->messages.cbegin(), event->messages.cend(),
                                              [&current](qint64 id) { return current.contains(id); });
    if (!any)
        return;
    // Message ids are per server: a read mark clears only its own organization.
    changeUnread(event->organizationId, [&event](OrderedIdSet& unread) {
        if (event->all)
            unread.clear();
        else
            unread.removeAll(QSet<qint64>(event->messages.cbegin(), event->messages.cend()));
    });
}

// A deleted message can never be read: it would stay counted for ever.
void OrganizationsCubit::onDeleteMessageEvent(const std::shared_ptr<const DeleteMessageEventEntity>& event)
{
    if (!event)
        return;
    const auto it = state().unreadMessages.find(event->organizationId);
    if (it == state().unreadMessages.end() || !it->second.contains(event->messageId))
        return;
    changeUnread(event->organizationId, [&event](OrderedIdSet& unread) { unread.remove(event->messageId); });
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
        co_await switcher->refresh();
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
        rows.append({organization.id, organization.name, organization.imageUrl(), state().unreadCount(organization.id)});
    return rows;
}
