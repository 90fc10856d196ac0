#pragma once

#include "core/enums/presence_status.h"

// A user's presence from one source.
struct PresenceDetailEntity {
    PresenceStatus status = PresenceStatus::offline;
    qint64 timestamp = 0;
};
