/*
 * Holds the event queues of the clients and serves their long polls. push() numbers an event and
 * appends it to each matching queue, and poll() first discards what the client has acknowledged,
 * then answers at once or parks the exchange in the queue's held field. The next event pushed to
 * that queue answers it through answer(). Events stay queued after being sent, until a later poll
 * confirms them.
 */
#include "devserver/dev_event_queues.h"

#include "devserver/dev_organization.h"
#include "devserver/dev_server.h"

#include <QTimer>

namespace devserver {

EventQueues& EventQueues::of(DevServer& server)
{
    // Created on first use as a direct child of the server, so each server has one instance and
    // deletes it with itself.
    if (auto* existing = server.findChild<EventQueues*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new EventQueues(&server);
}

EventQueues::EventQueues(QObject* parent) : QObject(parent) {}

EventQueues::Queue& EventQueues::registerQueue(qint64 userId, QStringList eventTypes, bool applyMarkdown)
{
    Queue queue;
    queue.id = QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char(':') + Organization::randomToken(8);
    queue.userId = userId;
    queue.eventTypes = std::move(eventTypes);
    queue.applyMarkdown = applyMarkdown;
    queue.lastPoll = QDateTime::currentDateTimeUtc();
    return m_queues.insert(queue.id, queue).value();
}

EventQueues::Queue* EventQueues::queue(const QString& id)
{
    const auto found = m_queues.find(id);
    if (found == m_queues.end())
        return nullptr;
    Queue& queue = found.value();
    // A queue with an open held poll never counts as idle. The timeout is checked only when a
    // queue is looked up here, not by a timer.
    const bool idle = !queue.held || !queue.held->isOpen();
    if (idle && queue.lastPoll.msecsTo(QDateTime::currentDateTimeUtc()) > queueTimeout.count()) {
        if (onDropping)
            onDropping(queue);
        m_queues.erase(found);
        return nullptr;
    }
    return &queue;
}

QList<EventQueues::Queue*> EventQueues::queuesOf(qint64 userId)
{
    QList<Queue*> result;
    for (Queue& queue : m_queues) {
        if (queue.userId == userId)
            result << &queue;
    }
    return result;
}

void EventQueues::badQueue(Exchange& exchange, const QString& queueId)
{
    exchange.respond(Response::error(400, QStringLiteral("Bad event queue ID: %1").arg(queueId),
                                     QStringLiteral("BAD_EVENT_QUEUE_ID"), {{QStringLiteral("queue_id"), queueId}}));
}

void EventQueues::answer(Queue& queue)
{
    // Taking the exchange out of the queue first means a later call finds nothing held and cannot
    // answer it twice.
    const ExchangePtr exchange = std::exchange(queue.held, nullptr);
    if (!exchange || exchange->hasResponded())
        return;
    QJsonArray events;
    for (const QJsonObject& event : queue.events) {
        events.append(event);
        queue.lastAnsweredEventId = std::max(queue.lastAnsweredEventId, event.value(QStringLiteral("id")).toInteger());
    }
    exchange->respond(Response::success({{QStringLiteral("events"), events}, {QStringLiteral("queue_id"), queue.id}}));
}

void EventQueues::poll(const ExchangePtr& exchange, const QString& queueId, qint64 lastEventId, bool dontBlock)
{
    ++requestCount;
    Queue* queue = this->queue(queueId);
    // Another user's queue gets the same answer as a missing one.
    if (!queue || queue->userId != exchange->userId.value_or(-1)) {
        badQueue(*exchange, queueId);
        return;
    }
    queue->lastPoll = QDateTime::currentDateTimeUtc();
    queue->polled = true;
    // With events 3, 4 and 5 queued, a lastEventId of 4 leaves just 5. An answer that got lost can
    // be fetched again by repeating the old id.
    while (!queue->events.isEmpty() && queue->events.first().value(QStringLiteral("id")).toInteger() <= lastEventId)
        queue->events.removeFirst();
    if (!queue->events.isEmpty() || dontBlock) {
        // answer() works on the held exchange, so the new one is swapped in for the call and an
        // older held poll is put back unanswered.
        const ExchangePtr previous = std::exchange(queue->held, exchange);
        answer(*queue);
        queue->held = previous;
        return;
    }
    // A newer poll replaces a held one, which is answered empty.
    if (queue->held && queue->held != exchange)
        answer(*queue);
    queue->held = exchange;
    // By the time the timer fires, the queue may be removed and the exchange finished, so it keeps
    // an id and a weak pointer and acts only if this same poll is still held.
    const QString id = queue->id;
    const std::weak_ptr<Exchange> weak = exchange;
    QTimer::singleShot(holdLimit, this, [this, id, weak] {
        Queue* queue = this->queue(id);
        const ExchangePtr held = weak.lock();
        if (queue && held && queue->held == held)
            push(queue->userId, QStringLiteral("heartbeat"), [](const Queue&) {
                return QJsonObject{{QStringLiteral("type"), QStringLiteral("heartbeat")}};
            });
    });
}

bool EventQueues::remove(const QString& queueId)
{
    const auto found = m_queues.find(queueId);
    if (found == m_queues.end())
        return false;
    // Kept alive past the erase, so that a waiting client is still told its queue is gone.
    const ExchangePtr held = found->held;
    if (onDropping)
        onDropping(found.value());
    m_queues.erase(found);
    if (held && !held->hasResponded())
        badQueue(*held, queueId);
    return true;
}

void EventQueues::expireAll()
{
    // A copy of the ids, because remove() changes the map during the loop.
    const QStringList ids = m_queues.keys();
    for (const QString& id : ids)
        remove(id);
}

void EventQueues::restart()
{
    // The map is emptied before any callback runs. Unlike expireAll(), held polls get no error
    // answer; their connections are dropped.
    const auto queues = std::exchange(m_queues, {});
    for (const Queue& queue : queues) {
        if (onDropping)
            onDropping(queue);
        if (queue.held && !queue.held->hasResponded())
            queue.held->drop();
    }
}

void EventQueues::push(qint64 userId, const QString& type, const std::function<QJsonObject(const Queue&)>& build)
{
    // Swallowing counts pushes, not queues: with a count of 1, a user with two queues misses the
    // event in both, and no event id is used up. A swallowedUserId of 0 matches any user.
    if (swallowCount > 0 && type == swallowedType && (swallowedUserId == 0 || swallowedUserId == userId)) {
        --swallowCount;
        return;
    }
    for (Queue* queue : queuesOf(userId)) {
        // An empty type list accepts everything, and heartbeats pass whatever the list says.
        if (type != QLatin1String("heartbeat") && !queue->eventTypes.isEmpty() && !queue->eventTypes.contains(type))
            continue;
        QJsonObject event = build(*queue);
        event.insert(QStringLiteral("type"), type);
        // Ids count up separately in each queue, so one change can carry different ids for two
        // clients.
        event.insert(QStringLiteral("id"), ++queue->lastEventId);
        queue->events.append(event);
        if (queue->held)
            answer(*queue);
    }
}

void EventQueues::push(qint64 userId, const QJsonObject& event)
{
    push(userId, event.value(QStringLiteral("type")).toString(), [event](const Queue&) { return event; });
}

} // namespace devserver
