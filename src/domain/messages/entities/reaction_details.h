#pragma once

#include <QList>
#include <QString>

// One emoji of a message with everyone who reacted with it, in reaction order.
struct ReactionDetails {
    qint64 count = 0;
    QString emojiName;
    QString emojiCode;
    QList<qint64> userIds;
};
