#pragma once

#include <QList>
#include <QString>
#include <memory>

class HttpCancelToken;

// The event kinds asked for when a queue is registered.
struct RegisterQueueRequestBodyEntity {
    QList<QString> eventTypes;
};

struct EventsByQueueIdRequestBodyEntity {
    QString queueId;
    qint64 lastEventId = -1;
    bool dontBlock = false;
    // Not sent: lets the caller abort a held long poll.
    std::shared_ptr<HttpCancelToken> cancel;
};
