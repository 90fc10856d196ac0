/*
 * Adds the fetched message to the common response fields.
 */
#pragma once

#include "domain/common/entities/response_entity.h"
#include "domain/messages/entities/message_entity.h"

struct SingleMessageResponseEntity : ResponseEntity {
    MessageEntity message;
};
