#pragma once

#include "domain/real_time_events/entities/events_by_queue_id_response_entity.h"
#include "domain/real_time_events/entities/register_queue_entity.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

class HttpCancelToken;
class HttpClient;

// The event-queue endpoints on one organization's own client (paths relative
// to its base URL). Failures are the client's HttpException (an error reply
// keeps its body, so "BAD_EVENT_QUEUE_ID" can be read) or a WireFormatError.
class RealTimeEventsApiClient {
public:
    explicit RealTimeEventsApiClient(std::shared_ptr<HttpClient> client);

    // POST "/register": "event_types" as a JSON list in a form body, and the
    // same list with "realm" as "fetch_event_types"; the two flags in the query.
    QCoro::Task<RegisterQueueEntity> registerQueue(QStringList eventTypes, bool applyMarkdown,
                                                   bool simplifiedPresenceEvents);
    // GET "/events" with queue_id, last_event_id and dont_block.
    // `cancel` (may be null) aborts the request, e.g. a held long poll on stop.
    QCoro::Task<EventsByQueueIdResponseEntity> getEventsByQueueId(QString queueId, qint64 lastEventId,
                                                                 bool dontBlock,
                                                                 std::shared_ptr<HttpCancelToken> cancel);
    // DELETE "/events" with queue_id; the reply is not read. `cancel` (may be null) abandons it.
    QCoro::Task<void> deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel);

private:
    std::shared_ptr<HttpClient> m_client;
};
