#pragma once

#include "domain/users/entities/presence_detail_entity.h"

#include <optional>

// A user's presence: the aggregate over their clients and the web client's own.
struct PresenceEntity {
    std::optional<PresenceDetailEntity> aggregated;
    std::optional<PresenceDetailEntity> website;
};
