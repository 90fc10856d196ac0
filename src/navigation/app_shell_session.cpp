/*
 * Runs the shell's background work between start() and stop(): start() attaches the router,
 * subscribes to window, authorization and update states, and either begins an initial-data run or
 * adopts the one prepare() began. A change of the signed-in flag begins another run, numbered
 * through m_run so that only the latest one ends the loading state. Idle and window events turn
 * into presence reports, which are skipped while signed out. Holders are looked up through their
 * accessors at each use, and coroutines that touch the session after an await check a guarded
 * pointer first.
 */
#include "navigation/app_shell_session.h"

#include "navigation/holders/authorization_source.h"
#include "navigation/holders/drafts_loader.h"
#include "navigation/holders/own_profile.h"
#include "navigation/holders/real_time_connections.h"
#include "navigation/holders/update_requirement.h"
#include "core/state/cubit_base.h"
#include "core/utils/spawn_guarded.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"

#include <QGuiApplication>

namespace {

// Gives null both for an accessor that was never set, since calling an empty std::function throws,
// and for one that returns null, so callers need a single check.
template <typename T>
T* holder(const std::function<T*()>& accessor)
{
    return accessor ? accessor() : nullptr;
}

} // namespace

AppShellSession::AppShellSession(ShellHolders holders, std::shared_ptr<AppShellController> controller,
                                 AppRouter* router, QObject* parent)
    : QObject(parent), m_holders(std::move(holders)), m_controller(std::move(controller)), m_router(router)
{
    // These two connections last as long as the session and stay out of m_connections: stop() only
    // pauses the detector, and a later start() needs them again.
    connect(&m_idle, &UserIdleDetector::becameIdle, this,
            [this] { spawnGuarded(setIdleStatus(), QStringLiteral("idle report")); });
    connect(&m_idle, &UserIdleDetector::becameActive, this,
            [this] { spawnGuarded(onBecameActive(), QStringLiteral("active report")); });
}

AppShellSession::~AppShellSession()
{
    stop();
}

void AppShellSession::start()
{
    // Starting twice restarts: without the stop, the subscriptions below would be added a second
    // time and each state change handled twice.
    if (m_running)
        stop();
    m_running = true;
    if (m_controller)
        m_controller->attach(m_router);
    // The timeout is read here, so a setIdleTimeout() on a running session counts from the next
    // start.
    m_idle.start(m_idleTimeoutMs);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        m_connections.append(connect(app, &QGuiApplication::applicationStateChanged, this,
                                     &AppShellSession::onApplicationStateChanged));
    if (AuthorizationSource* auth = holder(m_holders.authorization))
        m_connections.append(connect(auth->stateNotifier(), &CubitBase::stateChanged, this,
                                     &AppShellSession::onAuthorizationChanged));
    if (UpdateRequirement* updates = holder(m_holders.updates))
        m_connections.append(connect(updates->stateNotifier(), &CubitBase::stateChanged, this,
                                     &AppShellSession::onUpdateStateChanged));
    const bool authorized = readAuthorized();
    if (authorized != m_authorized) {
        m_authorized = authorized;
        Q_EMIT authorizedChanged();
    }
    Q_EMIT runningChanged();
    // A prepared run is kept only while still signed in; otherwise a fresh run begins. The mark is
    // cleared either way, so a restart after stop() loads again.
    const bool prepared = m_prepared && authorized;
    m_prepared = false;
    if (!prepared) {
        startInitialData();
        return;
    }
    // The prepared run's update check may have ended before anyone listened.
    onUpdateStateChanged();
}

void AppShellSession::prepare()
{
    // Signed out there is nothing to prepare, as start() would not keep that run.
    if (m_running || m_prepared || !readAuthorized())
        return;
    m_prepared = true;
    startInitialData();
}

void AppShellSession::stop()
{
    if (!m_running)
        return;
    // Cleared first, so a repeated stop, such as the destructor's, returns early. A data run under
    // way is not cancelled; it still ends the loading state when it finishes.
    m_running = false;
    if (m_controller)
        m_controller->detach();
    m_idle.pause();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    Q_EMIT runningChanged();
}

// Without an authorization holder the user counts as signed out.
bool AppShellSession::readAuthorized() const
{
    AuthorizationSource* auth = holder(m_holders.authorization);
    return auth && auth->isAuthorized();
}

void AppShellSession::onAuthorizationChanged()
{
    const bool authorized = readAuthorized();
    // The holder announces every new state, not just sign-in and sign-out; without this check each
    // of them would reload the data.
    if (authorized == m_authorized)
        return;
    m_authorized = authorized;
    // The spinner shows again until the new run ends; then the content follows the flag.
    startInitialData();
    Q_EMIT authorizedChanged();
}

void AppShellSession::onUpdateStateChanged()
{
    UpdateRequirement* updates = holder(m_holders.updates);
    if (updates && updates->isUpdateRequired() && m_router)
        m_router->goNamed(QStringLiteral("/force-update"));
}

void AppShellSession::startInitialData()
{
    // If run 1 is still waiting when the flag changes, m_run becomes 2; run 1 then ends with 1 !=
    // 2 and leaves loading true until run 2 ends.
    const quint64 run = ++m_run;
    setLoading(true);
    spawnGuarded(getInitialData(run), QStringLiteral("initial data"));
}

QCoro::Task<void> AppShellSession::getInitialData(quint64 run)
{
    // The coroutine can outlive the session, so members are read after an await only once this
    // pointer is checked.
    QPointer<AppShellSession> self(this);
    try {
        if (RealTimeConnections* realTime = holder(m_holders.realTime))
            co_await realTime->init();
        if (!self)
            co_return;
        // Started one after the other without waiting in between, then awaited together.
        std::vector<QCoro::Task<void>> loads;
        if (UpdateRequirement* updates = holder(m_holders.updates))
            loads.push_back(updates->checkUpdateNeed());
        // Signed out, the account's server is asked nothing but the sign-in.
        if (readAuthorized()) {
            if (OwnProfile* profile = holder(m_holders.profile))
                loads.push_back(profile->getOwnUser());
            if (DraftsLoader* drafts = holder(m_holders.drafts))
                loads.push_back(drafts->getDrafts());
        }
        for (QCoro::Task<void>& load : loads) {
            // Caught per load, so one failure does not keep the remaining loads from being
            // awaited. A failure of init() instead reaches the outer handler and skips the loads,
            // but loading still ends.
            try {
                co_await std::move(load);
            } catch (...) {
                DebugInspection::report(QStringLiteral("initial data"), std::current_exception());
            }
        }
    } catch (...) {
        DebugInspection::report(QStringLiteral("initial data"), std::current_exception());
    }
    // A run that a newer one replaced leaves the spinner to that one.
    if (self && run == m_run)
        setLoading(false);
}

QCoro::Task<void> AppShellSession::report(PresenceStatus status)
{
    OwnProfile* profile = holder(m_holders.profile);
    if (!profile || !readAuthorized())
        co_return;
    PresenceReport request;
    request.status = status;
    request.newUserInput = status == PresenceStatus::active;
    // Only an active report carries an update id; an idle one leaves it empty.
    if (status == PresenceStatus::active)
        request.lastUpdateId = -1;
    co_await profile->updatePresence(request);
}

QCoro::Task<void> AppShellSession::setActiveStatus()
{
    return report(PresenceStatus::active);
}

QCoro::Task<void> AppShellSession::setIdleStatus()
{
    return report(PresenceStatus::idle);
}

// The connection is checked before the report here, while a resumed window reports first and
// checks afterwards.
QCoro::Task<void> AppShellSession::onBecameActive()
{
    QPointer<AppShellSession> self(this);
    if (RealTimeConnections* realTime = holder(m_holders.realTime))
        co_await realTime->ensureConnection();
    if (self)
        co_await setActiveStatus();
}

QCoro::Task<void> AppShellSession::onApplicationResumed()
{
    QPointer<AppShellSession> self(this);
    co_await setActiveStatus();
    if (!self)
        co_return;
    if (RealTimeConnections* realTime = holder(m_holders.realTime))
        co_await realTime->ensureConnection();
}

void AppShellSession::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Activation also counts as user activity for the detector. Hidden and suspended states match
    // neither branch and report nothing.
    if (state == Qt::ApplicationActive) {
        m_idle.reportActivity();
        spawnGuarded(onApplicationResumed(), QStringLiteral("resumed report"));
    } else if (state == Qt::ApplicationInactive) {
        spawnGuarded(setIdleStatus(), QStringLiteral("inactive report"));
    }
}

void AppShellSession::setLoading(bool loading)
{
    // A run that replaces an unfinished one finds loading already true, so no signal is sent and
    // the spinner does not flicker.
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}
