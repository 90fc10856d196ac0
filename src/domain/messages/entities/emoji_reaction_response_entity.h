/*
 * Gives the reaction reply its own type, adding nothing to ResponseEntity.
 */
#pragma once

#include "domain/common/entities/response_entity.h"

struct EmojiReactionResponseEntity : ResponseEntity {
};
