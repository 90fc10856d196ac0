#pragma once

#include "domain/real_time_events/entities/event_entities.h"

#include <map>

// The latest status of every organization's connection, and whether a
// supervision pass runs. States never compare equal: every one emitted reaches the listeners.
struct RealTimeState {
    bool isCheckingConnection = false;
    std::map<qint64, ConnectionEntity> connections;
    // The selected organization's base URL while its server leaves requests
    // unanswered past their time-out; empty otherwise.
    QString stalledBaseUrl;

    // The selected organization's status; `inactive` without an entry or
    // selection; `connecting` for a live queue whose server leaves other
    // requests unanswered.
    ConnectionStatus connectionStatus() const;

    friend bool operator==(const RealTimeState&, const RealTimeState&) { return false; }
};
