/*
 * Turns the hub's status signals into state and runs repair passes over its connections. A status
 * lands in the map under its organization; an inactive one also starts ensureConnection() or,
 * while a pass runs, sets m_recheckRequested. The end of the pass reads that flag and schedules
 * another pass. Stall and selection changes update stalledBaseUrl on a separate path and start no
 * pass.
 */
#include "features/real_time/real_time_cubit.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/request_stall_watch.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "services/real_time/multi_polling_service.h"

#include <QPointer>
#include <QTimer>

namespace {
const QString kWhere = QStringLiteral("RealTimeCubit");
}

RealTimeCubit::RealTimeCubit(std::shared_ptr<MultiPollingService> hub, std::chrono::milliseconds recheckDelay,
                             QObject* parent)
    : Cubit<RealTimeState>(RealTimeState{}, parent), m_hub(std::move(hub)), m_recheckDelay(recheckDelay)
{
    track(connect(m_hub.get(), &MultiPollingService::connectionStatus, this,
                  &RealTimeCubit::onConnectionStatusChanged));
}

void RealTimeCubit::followStalls(std::shared_ptr<RequestStallWatch> watch)
{
    m_stalls = std::move(watch);
    if (!m_stalls)
        return;
    const auto follow = [this] {
        RealTimeState next = state();
        // Worked out anew on both signals below, since a change of selection can bring another
        // base URL without any stall changing.
        next.stalledBaseUrl = m_stalls->isStalled(AppConstants::baseUrl()) ? AppConstants::baseUrl() : QString();
        setState(std::move(next));
    };
    track(connect(m_stalls.get(), &RequestStallWatch::changed, this, follow));
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this, follow));
}

QCoro::Task<void> RealTimeCubit::init()
{
    // The local copy keeps the hub alive across the await even if this cubit is destroyed
    // meanwhile.
    auto hub = m_hub;
    try {
        co_await hub->init();
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

void RealTimeCubit::onConnectionStatusChanged(const ConnectionEntity& status)
{
    RealTimeState next = state();
    next.connections[status.organizationId] = status;
    setState(std::move(next));
    if (status.status != ConnectionStatus::inactive)
        return;
    if (state().isCheckingConnection)
        m_recheckRequested = true;
    else
        spawnGuarded(ensureConnection(), kWhere);
}

QCoro::Task<void> RealTimeCubit::ensureConnection()
{
    // The delayed re-run may fire after the cubit was closed.
    if (isClosed())
        co_return;
    if (state().isCheckingConnection) {
        m_recheckRequested = true;
        co_return;
    }
    RealTimeState checking = state();
    checking.isCheckingConnection = true;
    setState(std::move(checking));
    QPointer<RealTimeCubit> self(this);
    auto hub = m_hub;
    try {
        co_await hub->ensureAllConnections();
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    // The cubit can be deleted during the await; no member may be touched then.
    if (!self)
        co_return;
    RealTimeState done = state();
    done.isCheckingConnection = false;
    setState(std::move(done));
    // Cleared before the timer starts, so the next pass collects its own requests. Three inactive
    // statuses during one pass give a single re-run, by default 2000 ms after it ends.
    if (m_recheckRequested) {
        m_recheckRequested = false;
        QTimer::singleShot(m_recheckDelay, this, [this] { spawnGuarded(ensureConnection(), kWhere); });
    }
}
