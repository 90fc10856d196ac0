/*
 * Adds one user's presence to what the common response base holds.
 */
#pragma once

#include "domain/common/entities/response_entity.h"
#include "domain/users/entities/presence_entity.h"

struct UserPresenceResponseEntity : ResponseEntity {
    PresenceEntity presence;
};
