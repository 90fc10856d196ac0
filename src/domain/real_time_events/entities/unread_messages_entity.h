#pragma once

#include <QList>
#include <QString>

// The unread messages a queue registration lists, with where each lies:
// channel messages by channel and topic, direct and group messages together.
struct UnreadMessagesEntity {
    struct Topic {
        qint64 streamId = 0;
        QString topic;
        QList<qint64> messageIds;

        bool operator==(const Topic&) const = default;
    };
    QList<Topic> topics;
    QList<qint64> direct;

    bool operator==(const UnreadMessagesEntity&) const = default;
};
