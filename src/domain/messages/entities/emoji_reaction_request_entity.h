#pragma once

#include <QString>

// An emoji reaction to add or to remove.
struct EmojiReactionRequestEntity {
    qint64 messageId = 0;
    QString emojiName;
};
