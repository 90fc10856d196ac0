/*
 * Carries the id of the user whose presence is asked for.
 */
#pragma once

#include <QtGlobal>

struct UserPresenceRequestEntity {
    qint64 userId = 0;
};
