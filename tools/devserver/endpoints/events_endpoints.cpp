#include "devserver/dev_event_queues.h"
#include "devserver/dev_router.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"

#include <QJsonDocument>

namespace devserver {

namespace {

// "event_types" as a JSON list; repeated plain fields are read as well.
std::optional<QStringList> eventTypes(const Exchange& exchange)
{
    const QStringList values = exchange.request().params(QStringLiteral("event_types"));
    if (values.size() != 1 || !values.first().trimmed().startsWith(QLatin1Char('[')))
        return values;
    const QJsonDocument document = QJsonDocument::fromJson(values.first().toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QStringList types;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        types << value.toString();
    }
    return types;
}

void registerQueue(const ExchangePtr& exchange)
{
    const auto types = eventTypes(*exchange);
    if (!types) {
        chat_json::badRequest(*exchange, QStringLiteral("event_types is not a list"));
        return;
    }
    EventQueues& queues = EventQueues::of(exchange->server());
    const bool applyMarkdown = chat_json::boolParam(*exchange, QStringLiteral("apply_markdown"), false);
    const EventQueues::Queue& queue = queues.registerQueue(*exchange->userId, *types, applyMarkdown);
    QJsonObject reply{{QStringLiteral("queue_id"), queue.id},
                      {QStringLiteral("last_event_id"), queue.lastEventId},
                      {QStringLiteral("user_topics"), QJsonArray()}};
    if (queues.jitsiServerUrl) {
        reply.insert(QStringLiteral("realm_jitsi_server_url"), *queues.jitsiServerUrl);
        reply.insert(QStringLiteral("jitsi_server_url"), *queues.jitsiServerUrl);
    }
    if (queues.maxStreamNameLength)
        reply.insert(QStringLiteral("max_stream_name_length"), *queues.maxStreamNameLength);
    if (queues.maxStreamDescriptionLength)
        reply.insert(QStringLiteral("max_stream_description_length"), *queues.maxStreamDescriptionLength);
    exchange->respond(Response::success(reply));
}

void getEvents(const ExchangePtr& exchange)
{
    const auto queueId = exchange->request().param(QStringLiteral("queue_id"));
    if (!queueId) {
        chat_json::badRequest(*exchange, QStringLiteral("Missing 'queue_id' argument"),
                              QStringLiteral("REQUEST_VARIABLE_MISSING"));
        return;
    }
    bool ok = true;
    const qint64 lastEventId =
        exchange->request().param(QStringLiteral("last_event_id")).value_or(QStringLiteral("-1")).toLongLong(&ok);
    if (!ok) {
        chat_json::badRequest(*exchange, QStringLiteral("Bad value for 'last_event_id'"));
        return;
    }
    const bool dontBlock = chat_json::boolParam(*exchange, QStringLiteral("dont_block"), false);
    EventQueues::of(exchange->server()).poll(exchange, *queueId, lastEventId, dontBlock);
}

void deleteQueue(const ExchangePtr& exchange)
{
    const QString queueId = exchange->request().param(QStringLiteral("queue_id")).value_or(QString());
    EventQueues& queues = EventQueues::of(exchange->server());
    const EventQueues::Queue* queue = queues.queue(queueId);
    if (!queue || queue->userId != *exchange->userId) {
        exchange->respond(Response::error(400, QStringLiteral("Bad event queue ID: %1").arg(queueId),
                                          QStringLiteral("BAD_EVENT_QUEUE_ID"), {{QStringLiteral("queue_id"), queueId}}));
        return;
    }
    queues.remove(queueId);
    exchange->respond(Response::success());
}

} // namespace

void addEventsEndpoints(Router& router)
{
    router.add("POST", QStringLiteral("/register"), Access::User, registerQueue);
    router.add("GET", QStringLiteral("/events"), Access::User, getEvents);
    router.add("DELETE", QStringLiteral("/events"), Access::User, deleteQueue);
}

} // namespace devserver
