/*
 * Keeps a map of real-time connections, one entry per organization, and re-emits their signals as
 * its own. Public operations on one organization first take its lock from lockFor and then work
 * through addLocked and closeLocked, which expect that lock to be held. init and
 * ensureAllConnections run the same work for each organization with usable credentials, side by
 * side. Coroutines can be suspended at any co_await, so the map is changed before a stop or start
 * is awaited, and shared pointers keep a connection alive after its entry is gone.
 */
#include "services/real_time/multi_polling_service.h"

#include "core/errors/http_exception.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "services/real_time/real_time_connection.h"
#include "services/real_time/real_time_connection_factory.h"
#include "services/token_storage/async_mutex.h"

#include <QScopeGuard>
#include <QTimer>

namespace {

const QString kWhere = QStringLiteral("MultiPollingService");

bool present(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// A stop whose queue deletion gets `grace` to complete: past it the deletion
// is given up, so a silent server never keeps the stop (and all it holds)
// waiting. A deletion given up is the bound working, not a fault.
QCoro::Task<void> stopWithin(std::shared_ptr<RealTimeConnection> connection, std::chrono::milliseconds grace)
{
    // Nothing is left to wait for except a queue deletion that may still be running, so that is
    // given up at once.
    if (connection->isStopped()) {
        connection->abandonQueueDeletion();
        co_return;
    }
    // The timer lives in the coroutine frame and goes away with it, so it cannot fire once the
    // stop has ended. The connection is held by value for the same span.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, connection.get(), &RealTimeConnection::abandonQueueDeletion);
    deadline.start(grace);
    try {
        co_await connection->stop();
    } catch (const HttpException& error) {
        // Cancelled is what giving up the deletion looks like from here; other HTTP errors are
        // passed on.
        if (error.type() != HttpException::Type::Cancelled)
            throw;
    }
}

} // namespace

MultiPollingService::MultiPollingService(std::shared_ptr<GetAllOrganizationsUseCase> getAllOrganizations,
                                         std::shared_ptr<GetTokenUseCase> getToken,
                                         std::shared_ptr<GetCsrftokenUseCase> getCsrftoken,
                                         std::shared_ptr<GetSessionIdUseCase> getSessionId,
                                         std::shared_ptr<RealTimeConnectionFactory> connectionFactory,
                                         std::shared_ptr<UpdateOrganizationMeetingUrlUseCase> updateMeetingUrl,
                                         std::shared_ptr<UpdateStreamSettingsUseCase> updateStreamSettings,
                                         RealTimeTimings timings)
    : m_getAllOrganizations(std::move(getAllOrganizations)),
      m_getToken(std::move(getToken)),
      m_getCsrftoken(std::move(getCsrftoken)),
      m_getSessionId(std::move(getSessionId)),
      m_connectionFactory(std::move(connectionFactory)),
      m_updateMeetingUrl(std::move(updateMeetingUrl)),
      m_updateStreamSettings(std::move(updateStreamSettings)),
      m_timings(std::move(timings))
{
}

MultiPollingService::~MultiPollingService()
{
    // A connection's loop keeps itself alive: without a stop it would go on
    // polling (and retrying) for a hub that no longer exists. Whatever the
    // stops hold is freed once they end, within the shutdown grace.
    for (const auto& [id, connection] : m_connections) {
        // Must come before the stop: tasks start eagerly, so signals emitted while stopping would
        // otherwise reach a hub that is being destroyed.
        connection->disconnect(this);
        // A destructor cannot await, so the stop is left to run by itself. It uses only its own
        // copies of the connection and the grace, nothing of this object.
        spawnGuarded(stopWithin(connection, m_timings.shutdownGrace), QStringLiteral("RealTimeConnection"));
    }
}

QCoro::Task<void> MultiPollingService::closeAll()
{
    // Emptying the map before the first co_await makes lookups find nothing from now on, and the
    // loops below run over a private copy that no other operation can change.
    const auto connections = std::exchange(m_connections, {});
    std::vector<QCoro::Task<void>> stops;
    for (const auto& [id, connection] : connections) {
        connection->disconnect(this);
        // The call already starts the stop, so the deadlines run side by side: three silent
        // servers cost about one grace, not three.
        stops.push_back(stopWithin(connection, m_timings.shutdownGrace));
    }
    for (auto& stop : stops) {
        try {
            co_await std::move(stop);
        } catch (...) {
            DebugInspection::report(kWhere, std::current_exception());
        }
    }
}

std::shared_ptr<RealTimeConnection> MultiPollingService::connection(qint64 organizationId) const
{
    const auto found = m_connections.find(organizationId);
    return found == m_connections.end() ? nullptr : found->second;
}

std::optional<QueueRegistration> MultiPollingService::registration(qint64 organizationId) const
{
    const std::shared_ptr<RealTimeConnection> found = connection(organizationId);
    if (!found)
        return std::nullopt;
    return found->registration();
}

// Creates the lock on first use. Locks are not removed when a connection closes, so the reference
// stays valid while a coroutine waits on it.
AsyncMutex& MultiPollingService::lockFor(qint64 organizationId)
{
    auto& lock = m_locks[organizationId];
    if (!lock)
        lock = std::make_unique<AsyncMutex>();
    return *lock;
}

QCoro::Task<bool> MultiPollingService::isAuthorized(QString baseUrl)
{
    // Local copies keep the use cases alive while the coroutine is suspended, even if the service
    // is destroyed meanwhile; no member is touched after the first co_await.
    auto getToken = m_getToken;
    auto getCsrftoken = m_getCsrftoken;
    auto getSessionId = m_getSessionId;
    const auto token = co_await (*getToken)(baseUrl);
    const auto csrf = co_await (*getCsrftoken)(baseUrl);
    const auto session = co_await (*getSessionId)(baseUrl);
    // A non-blank token is enough alone; otherwise both the CSRF token and the session id must be
    // non-empty. A token of two spaces with only a session id gives false.
    co_return (token && !token->trimmed().isEmpty()) || (present(csrf) && present(session));
}

QCoro::Task<std::vector<MultiPollingService::AuthorizedOrganization>> MultiPollingService::fetchAuthorizedOrganizations()
{
    auto getAll = m_getAllOrganizations;
    const QList<OrganizationEntity> organizations = co_await (*getAll)();
    std::vector<AuthorizedOrganization> authorized;
    for (const OrganizationEntity& organization : organizations) {
        if (co_await isAuthorized(organization.baseUrl))
            authorized.push_back({organization.id, organization.baseUrl});
    }
    co_return authorized;
}

QCoro::Task<void> MultiPollingService::forEachOrganization(bool ensure)
{
    const auto organizations = co_await fetchAuthorizedOrganizations();
    // All organizations at once (tasks start eagerly), so a slow or dead one delays no other.
    std::vector<QCoro::Task<void>> tasks;
    for (const auto& organization : organizations) {
        tasks.push_back(ensure ? ensureConnection(organization.id, organization.baseUrl)
                               : addConnection(organization.id, organization.baseUrl));
    }
    // Each task is awaited even after a failure. "First" means first in list order, not in time:
    // if the second and third organizations fail, both are reported and the second's error is
    // rethrown.
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            DebugInspection::report(kWhere, std::current_exception());
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

QCoro::Task<void> MultiPollingService::init()
{
    co_await forEachOrganization(false);
}

QCoro::Task<void> MultiPollingService::ensureAllConnections()
{
    co_await forEachOrganization(true);
}

QCoro::Task<void> MultiPollingService::addConnection(qint64 organizationId, QString baseUrl)
{
    AsyncMutex& lock = lockFor(organizationId);
    co_await lock.lock();
    // Holds the lock until the coroutine ends, also when addLocked throws.
    AsyncMutex::Guard guard(lock);
    co_await addLocked(organizationId, baseUrl);
}

// Must run before the connection starts, or its first signals are lost. A new kind of event needs
// a line here to reach subscribers. connectionClosed is absent because the hub emits it itself.
void MultiPollingService::forward(RealTimeConnection* connection)
{
    connect(connection, &RealTimeConnection::connectionStatus, this, &MultiPollingService::connectionStatus);
    connect(connection, &RealTimeConnection::registered, this, &MultiPollingService::queueRegistered);
    connect(connection, &RealTimeConnection::typingEvent, this, &MultiPollingService::typingEvent);
    connect(connection, &RealTimeConnection::messageEvent, this, &MultiPollingService::messageEvent);
    connect(connection, &RealTimeConnection::messageFlagsEvent, this, &MultiPollingService::messageFlagsEvent);
    connect(connection, &RealTimeConnection::reactionEvent, this, &MultiPollingService::reactionEvent);
    connect(connection, &RealTimeConnection::presenceEvent, this, &MultiPollingService::presenceEvent);
    connect(connection, &RealTimeConnection::deleteMessageEvent, this, &MultiPollingService::deleteMessageEvent);
    connect(connection, &RealTimeConnection::updateMessageEvent, this, &MultiPollingService::updateMessageEvent);
    connect(connection, &RealTimeConnection::subscriptionEvent, this, &MultiPollingService::subscriptionEvent);
    connect(connection, &RealTimeConnection::userTopicEvent, this, &MultiPollingService::userTopicEvent);
}

// Call only with the organization's lock held, as addConnection and ensureConnection do; otherwise
// two calls could both find no live entry and each start a connection.
QCoro::Task<void> MultiPollingService::addLocked(qint64 organizationId, QString baseUrl)
{
    const auto previous = connection(organizationId);
    if (previous && previous->isLive())
        co_return;
    // The sign-in may have ended while the lock was waited for: a connection
    // opened now would register with no key, and retry that for good.
    if (!co_await isAuthorized(baseUrl))
        co_return;
    auto factory = m_connectionFactory;
    // Created before the old entry is touched, so a throw from the factory leaves that entry in
    // place.
    auto registerQueue = factory->createRegisterQueueUseCase(baseUrl);
    auto getEvents = factory->createGetEventsByQueueIdUseCase(baseUrl);
    auto deleteQueue = factory->createDeleteQueueUseCase(baseUrl);
    if (previous) {
        // The old entry failed or was stopped: make sure it is quiet before replacing it.
        m_connections.erase(organizationId);
        try {
            if (!previous->isStopped())
                co_await previous->stop();
        } catch (...) {
            DebugInspection::report(kWhere, std::current_exception());
        }
        // Comes after the stop, so signals from the old connection are still forwarded while it
        // stops.
        previous->disconnect(this);
    }
    auto fresh = std::make_shared<RealTimeConnection>(baseUrl, registerQueue, getEvents, deleteQueue, organizationId,
                                                      m_updateMeetingUrl, m_updateStreamSettings, m_timings);
    forward(fresh.get());
    // Stored before the start, so a handler of queueRegistered finds the connection through
    // registration(). If start() throws, the entry stays, and a later add or ensure replaces it
    // unless it is live.
    m_connections[organizationId] = fresh;
    co_await fresh->start();
}

QCoro::Task<void> MultiPollingService::ensureConnection(qint64 organizationId, QString baseUrl)
{
    AsyncMutex& lock = lockFor(organizationId);
    co_await lock.lock();
    AsyncMutex::Guard guard(lock);
    auto existing = connection(organizationId);
    if (existing && existing->isLive()) {
        // Only a live, active connection that is not backing off is worth a check; a failed check
        // falls through to the replacement.
        if (existing->isBackingOff() || !existing->isActive())
            co_return;
        if (co_await existing->checkConnection())
            co_return;
    }
    // The existing connection's own URL wins over the one passed in.
    const QString url = existing ? existing->baseUrl() : baseUrl;
    if (existing) {
        // A queue that cannot be deleted (dead server) must not keep the replacement away.
        try {
            // closeLocked erases the entry before it stops the connection, so even after a throw
            // addLocked finds no previous one.
            co_await closeLocked(organizationId);
        } catch (...) {
            DebugInspection::report(kWhere, std::current_exception());
        }
    }
    // The sign-in is checked again in there: if it has ended, the organization is left without a
    // connection.
    co_await addLocked(organizationId, url);
}

QCoro::Task<void> MultiPollingService::closeConnection(qint64 organizationId)
{
    AsyncMutex& lock = lockFor(organizationId);
    co_await lock.lock();
    AsyncMutex::Guard guard(lock);
    // Read now, because closeLocked erases the entry. Closing an unknown organization announces
    // nothing.
    const bool existed = connection(organizationId) != nullptr;
    // Announced whatever the queue deletion does: no event of it follows.
    auto announce = qScopeGuard([this, existed, organizationId] {
        if (existed)
            Q_EMIT connectionClosed(organizationId);
    });
    co_await closeLocked(organizationId);
}

QCoro::Task<void> MultiPollingService::closeLocked(qint64 organizationId)
{
    // This pointer keeps the connection alive once its entry is erased. The organization's lock
    // must be held.
    const auto existing = connection(organizationId);
    if (!existing)
        co_return;
    m_connections.erase(organizationId);
    // Events stop at once; its final `inactive` still reaches the supervisor.
    existing->disconnect(this);
    connect(existing.get(), &RealTimeConnection::connectionStatus, this, &MultiPollingService::connectionStatus);
    try {
        if (!existing->isStopped())
            co_await existing->stop();
    } catch (...) {
        existing->disconnect(this);
        throw;
    }
    existing->disconnect(this);
}

// Signals stay connected and the entry stays in the map, so connection() and registration() still
// find it. A failed stop is passed on.
QCoro::Task<void> MultiPollingService::deleteConnection(qint64 organizationId)
{
    AsyncMutex& lock = lockFor(organizationId);
    co_await lock.lock();
    AsyncMutex::Guard guard(lock);
    const auto existing = connection(organizationId);
    if (existing)
        co_await existing->stop();
}
