#pragma once

#include <QtGlobal>

// One message by id.
struct SingleMessageRequestEntity {
    qint64 messageId = 0;
    bool applyMarkdown = false;
};
