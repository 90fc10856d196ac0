#pragma once

#include "navigation/holders/real_time_connections.h"
#include "core/state/cubit.h"
#include "features/real_time/real_time_state.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class MultiPollingService;
class RequestStallWatch;

// Starts the connections of every signed-in organization, keeps each one's
// latest status and repairs them: an `inactive` status or an explicit request
// runs one supervision pass over all organizations; requests during a pass
// collapse into one re-run `recheckDelay` after it ends.
class RealTimeCubit : public Cubit<RealTimeState>, public RealTimeConnections {
    Q_OBJECT
public:
    explicit RealTimeCubit(std::shared_ptr<MultiPollingService> hub,
                           std::chrono::milliseconds recheckDelay = std::chrono::milliseconds(2000),
                           QObject* parent = nullptr);

    // Failures are swallowed (the statuses tell what failed).
    QCoro::Task<void> init() override;
    QCoro::Task<void> ensureConnection() override;
    // A server leaving requests unanswered reads as `connecting` until it
    // answers again.
    void followStalls(std::shared_ptr<RequestStallWatch> watch);

private:
    void onConnectionStatusChanged(const ConnectionEntity& status);

    std::shared_ptr<MultiPollingService> m_hub;
    std::chrono::milliseconds m_recheckDelay;
    bool m_recheckRequested = false;
    std::shared_ptr<RequestStallWatch> m_stalls;
};
