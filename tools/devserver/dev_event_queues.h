#pragma once

#include "devserver/dev_exchange.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class DevServer;

namespace devserver {

// The event queues of the server's users. A long poll is held until an event
// arrives, the queue goes away (answered 400 "BAD_EVENT_QUEUE_ID") or the hold
// limit passes (answered with a heartbeat). Events up to the poll's
// last_event_id are acknowledged and dropped.
class EventQueues : public QObject {
    Q_OBJECT
public:
    struct Queue {
        QString id;
        qint64 userId = 0;
        QStringList eventTypes;  // empty: every kind
        bool applyMarkdown = true;
        bool simplifiedPresenceEvents = false;  // the client capability
        qint64 lastEventId = -1;
        // The newest event sent in an answer: events up to it may have
        // reached the client even though it has not confirmed them yet.
        qint64 lastAnsweredEventId = -1;
        QList<QJsonObject> events;
        ExchangePtr held;
        QDateTime lastPoll;
        // Whether any client ever asked this queue for events (a queue whose
        // registration reply was lost never is).
        bool polled = false;
    };

    // The queues of this server, created on first use.
    static EventQueues& of(DevServer& server);

    explicit EventQueues(QObject* parent = nullptr);

    // How long a poll is held before a heartbeat answers it; how long an
    // unpolled queue lives.
    std::chrono::milliseconds holdLimit{50'000};
    std::chrono::milliseconds queueTimeout{600'000};
    // Registration values; absent ones are left out of the reply.
    std::optional<QString> jitsiServerUrl;
    std::optional<qint64> maxStreamNameLength = 60;
    std::optional<qint64> maxStreamDescriptionLength = 1024;

    Queue& registerQueue(qint64 userId, QStringList eventTypes, bool applyMarkdown);
    Queue* queue(const QString& id);
    QList<Queue*> queuesOf(qint64 userId);
    const QHash<QString, Queue>& queues() const { return m_queues; }

    // Answers a GET "/events".
    void poll(const ExchangePtr& exchange, const QString& queueId, qint64 lastEventId, bool dontBlock);
    // Removes the queue; a held poll gets "BAD_EVENT_QUEUE_ID". false when unknown.
    bool remove(const QString& queueId);
    // Test controls: expire one queue or all of them (as a restarted server would).
    void expire(const QString& queueId) { remove(queueId); }
    void expireAll();
    // As a server that went away: held polls are cut off unanswered and every queue is forgotten.
    void restart();

    // Adds an event (its "id" is assigned) to every queue of the user that
    // asks for its type. `build` makes it per queue (apply_markdown differs).
    void push(qint64 userId, const QString& type, const std::function<QJsonObject(const Queue&)>& build);
    void push(qint64 userId, const QJsonObject& event);

    int requestCount = 0;
    // Test hook: called with each queue as it goes, whatever the reason
    // (removed by its client, expired, timed out, or a restart).
    std::function<void(const Queue&)> onDropping;
    // Test control: the next events of this many pushes of that type are lost
    // on the way (no queue gets them), to prove a check notices a gap.
    QString swallowedType;
    qint64 swallowedUserId = 0;  // 0: any user
    int swallowCount = 0;

private:
    void answer(Queue& queue);
    static void badQueue(Exchange& exchange, const QString& queueId);

    QHash<QString, Queue> m_queues;
};

} // namespace devserver
