/*
 * Carries the id of the message to delete, 0 until set.
 */
#pragma once

#include <QtGlobal>

struct DeleteMessageRequestEntity {
    qint64 messageId = 0;
};
