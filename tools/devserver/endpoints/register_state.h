#pragma once

#include <QJsonObject>
#include <QStringList>

class DevServer;

namespace devserver {

// The initial state a registration reply holds beside the queue: the
// server's version always, and for each requested event type the state the
// API documentation promises for it.
struct RegisterOptions {
    QStringList stateTypes;  // empty: every type
    bool slimPresence = false;
    bool simplifiedPresence = false;
    bool includeSubscribers = false;
};

QJsonObject registerState(DevServer& server, qint64 userId, const RegisterOptions& options);

} // namespace devserver
