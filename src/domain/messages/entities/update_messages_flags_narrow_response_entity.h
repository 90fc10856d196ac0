#pragma once

#include "domain/common/entities/response_entity.h"

#include <optional>

// One window of a flag change by narrow. The last processed id is absent
// when the window matched nothing (the server sends null then).
struct UpdateMessagesFlagsNarrowResponseEntity : ResponseEntity {
    std::optional<qint64> lastProcessedId;
    bool foundNewest = false;
};
