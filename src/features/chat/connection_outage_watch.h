#pragma once

#include "domain/real_time_events/entities/event_entities.h"

// Tells when the selected organization's connection is active again after
// it was anything else: the events of the time between may be lost (an
// expired queue, a server restart), so an open conversation fetches again.
class ConnectionOutageWatch {
public:
    // True once per return to active.
    bool regained(const ConnectionEntity& status);

private:
    bool m_lost = false;
};
