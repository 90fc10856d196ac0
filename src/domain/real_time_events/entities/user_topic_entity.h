#pragma once

// A queue registration lists the own topic visibility policies with the same
// record the channel endpoints use; one definition keeps the two in one type.
#include "domain/channels/entities/user_topic_entity.h"
