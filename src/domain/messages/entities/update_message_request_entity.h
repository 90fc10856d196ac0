#pragma once

#include <QString>

// An edit: the whole new text of a message.
struct UpdateMessageRequestEntity {
    qint64 messageId = 0;
    QString content;
};
