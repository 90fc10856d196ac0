/*
 * Carries the reply to a presence report, with an update id that may be absent.
 */
#pragma once

#include "domain/common/entities/response_entity.h"

#include <optional>

struct UpdatePresenceResponseEntity : ResponseEntity {
    std::optional<qint64> presenceLastUpdateId;
};
