/*
 * Sends the register, poll and delete requests for an event queue and turns the first two replies
 * into entities. Each method fills in request options and awaits the shared HttpClient; register
 * and poll then pass the reply through nonEmptyObject() to their DTO. A registration returns the
 * queue id and last event id that a poll takes, and the same queue id is used to delete the queue.
 * Parameters are taken by value so that they live in the coroutine frame while a request is
 * pending.
 */
#include "data/real_time_events/api/real_time_events_api_client.h"

#include "core/config/reply_limits.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "core/errors/wire_format_error.h"
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"
#include "data/real_time_events/dto/register_queue_response_dto.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject nonEmptyObject(const HttpResponse& response)
{
    // Checked before parsing, so that an empty reply is reported as such and not as broken JSON.
    if (response.body.isEmpty())
        throw WireFormatError(QStringLiteral("The reply body is empty"));
    return response.jsonObject();
}

} // namespace

RealTimeEventsApiClient::RealTimeEventsApiClient(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<RegisterQueueEntity> RealTimeEventsApiClient::registerQueue(QStringList eventTypes, bool applyMarkdown,
                                                                        bool simplifiedPresenceEvents)
{
    // Built from the caller's own list, so the "realm" added below is fetched once but does not
    // become an event type the queue listens to.
    const QByteArray list = QJsonDocument(QJsonArray::fromStringList(eventTypes)).toJson(QJsonDocument::Compact);
    // The first state also carries the organization's settings (its meeting
    // server, its channel name and description limits), which the server
    // sends only when "realm" is fetched; no realm events are asked for.
    QStringList fetchTypes = eventTypes;
    // With "message" and "typing" requested, the fetch list becomes "message", "typing", "realm".
    // A caller that already names "realm" gets no second entry.
    if (!fetchTypes.contains(QLatin1String("realm")))
        fetchTypes << QStringLiteral("realm");
    const QByteArray fetchList = QJsonDocument(QJsonArray::fromStringList(fetchTypes)).toJson(QJsonDocument::Compact);
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/register");
    options.maxBodyBytes = ReplyLimits::organizationWide;
    options.query = {{QStringLiteral("apply_markdown"), applyMarkdown},
                     {QStringLiteral("simplified_presence_events"), simplifiedPresenceEvents}};
    options.body = HttpBody::form({{QStringLiteral("event_types"), QString::fromUtf8(list)},
                                   {QStringLiteral("fetch_event_types"), QString::fromUtf8(fetchList)}});
    const HttpResponse response = co_await m_client->send(std::move(options));
    co_return RegisterQueueResponseDto::fromJson(nonEmptyObject(response));
}

QCoro::Task<EventsByQueueIdResponseEntity> RealTimeEventsApiClient::getEventsByQueueId(QString queueId,
                                                                                      qint64 lastEventId,
                                                                                      bool dontBlock,
                                                                                      std::shared_ptr<HttpCancelToken> cancel)
{
    HttpRequestOptions options;
    options.method = "GET";
    options.path = QStringLiteral("/events");
    // One poll can return many events at once, so it gets the same body limit as the registration.
    options.maxBodyBytes = ReplyLimits::organizationWide;
    options.query = {{QStringLiteral("queue_id"), queueId},
                     {QStringLiteral("last_event_id"), lastEventId},
                     {QStringLiteral("dont_block"), dontBlock}};
    options.cancelToken = std::move(cancel);
    const HttpResponse response = co_await m_client->send(std::move(options));
    co_return EventsByQueueIdResponseDto::fromJson(nonEmptyObject(response));
}

QCoro::Task<void> RealTimeEventsApiClient::deleteQueue(QString queueId, std::shared_ptr<HttpCancelToken> cancel)
{
    HttpQuery query{{QStringLiteral("queue_id"), queueId}};
    HttpRequestOptions options;
    options.cancelToken = std::move(cancel);
    // Awaited although the reply is dropped, so that a failed delete still throws to the caller.
    co_await m_client->deleteRequest(QStringLiteral("/events"), std::move(query), std::move(options));
}

