#pragma once

#include <QCoro/QCoroTask>

// What the shell uses of the real-time holder (RealTimeCubit). Both
// operations catch their own errors and always complete normally.
class RealTimeConnections {
public:
    virtual ~RealTimeConnections() = default;

    // Opens one event queue for every organization with stored credentials.
    virtual QCoro::Task<void> init() = 0;
    // Checks every connection, re-creating failed ones.
    virtual QCoro::Task<void> ensureConnection() = 0;
};
