#pragma once

#include "core/enums/presence_status.h"

#include <optional>

// A report of the own presence. The caller sets lastUpdateId just before
// sending (absent: the parameter is left out).
struct UpdatePresenceRequestEntity {
    std::optional<qint64> lastUpdateId;
    bool newUserInput = false;
    bool pingOnly = false;
    PresenceStatus status = PresenceStatus::active;
};
