/*
 * Serves the life of an event queue: one request registers it and returns the initial state, later
 * ones poll it, and a last one deletes it. The handlers keep nothing themselves; queues live in
 * the EventQueues of the exchange's server and are found again by the queue_id that registration
 * returned. Parameters are read in chains where each step runs only if the one before succeeded,
 * and a handler whose chain breaks returns without responding, relying on the parameter helper to
 * have answered.
 */
#include "devserver/dev_event_queues.h"
#include "devserver/dev_router.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/register_state.h"
#include "devserver/endpoints/request_params.h"

#include <QJsonDocument>

namespace devserver {

namespace {

// A list parameter of event types; JSON null or absent: every type.
std::optional<QStringList> typesParam(Exchange& exchange, const QString& name, bool& present)
{
    const std::optional<QJsonValue> value = jsonParam(exchange, name, QJsonValue());
    if (!value)
        return std::nullopt;
    // Tells "not given" from "given as an empty list", which the returned list alone can't show:
    // both come back empty, but registerQueue treats them as opposites.
    present = !value->isNull();
    return present ? textListParam(exchange, name) : QStringList();
}

void registerQueue(const ExchangePtr& exchange)
{
    bool eventTypesGiven = false;
    bool fetchTypesGiven = false;
    // Each read depends on the previous optional, so the first bad parameter ends the chain and
    // later ones can't add a second error.
    const auto eventTypes = typesParam(*exchange, QStringLiteral("event_types"), eventTypesGiven);
    const auto fetchTypes = eventTypes ? typesParam(*exchange, QStringLiteral("fetch_event_types"), fetchTypesGiven)
                                       : std::nullopt;
    const auto applyMarkdown = fetchTypes ? boolParam(*exchange, QStringLiteral("apply_markdown"), false) : std::nullopt;
    const auto slim = applyMarkdown ? boolParam(*exchange, QStringLiteral("slim_presence"), false) : std::nullopt;
    const auto subscribers = slim ? boolParam(*exchange, QStringLiteral("include_subscribers"), false) : std::nullopt;
    const auto capabilities = subscribers ? jsonParam(*exchange, QStringLiteral("client_capabilities"), QJsonObject())
                                          : std::nullopt;
    // This tests whether client_gravatar could be read, not its value: false passes as well as
    // true.
    if (!capabilities || !boolParam(*exchange, QStringLiteral("client_gravatar"), true))
        return;
    if (!capabilities->isObject()) {
        chat_json::badRequest(*exchange, QStringLiteral("client_capabilities is not a dict"));
        return;
    }
    RegisterOptions options;
    // The initial state follows fetch_event_types when given, else event_types. With event_types
    // ["message"] and fetch_event_types [], the queue gets "message" while the state list becomes
    // one empty string, which names no type.
    options.stateTypes = fetchTypesGiven ? *fetchTypes : *eventTypes;
    options.slimPresence = *slim;
    options.includeSubscribers = *subscribers;
    options.simplifiedPresence = capabilities->toObject().value(QStringLiteral("simplified_presence_events")).toBool();
    // An empty list asks for nothing; only an absent or null one asks for everything.
    if ((fetchTypesGiven || eventTypesGiven) && options.stateTypes.isEmpty())
        options.stateTypes = QStringList{QString()};
    EventQueues& queues = EventQueues::of(exchange->server());
    // An empty list of event types asks for none (an empty queue filter means every type).
    const QStringList queueTypes = eventTypesGiven && eventTypes->isEmpty() ? QStringList{QString()} : *eventTypes;
    // The reference is used again after registerState for the id and last event id, so building
    // the state must leave this queue in place.
    EventQueues::Queue& queue = queues.registerQueue(*exchange->userId, queueTypes, *applyMarkdown);
    queue.simplifiedPresenceEvents = options.simplifiedPresence;
    QJsonObject reply = registerState(exchange->server(), *exchange->userId, options);
    reply.insert(QStringLiteral("queue_id"), queue.id);
    reply.insert(QStringLiteral("last_event_id"), queue.lastEventId);
    exchange->respond(Response::success(reply));
}

void getEvents(const ExchangePtr& exchange)
{
    const auto queueId = requireParam(*exchange, QStringLiteral("queue_id"));
    const auto lastEventId = queueId ? intParam(*exchange, QStringLiteral("last_event_id"), -1, -1) : std::nullopt;
    const auto dontBlock = lastEventId ? boolParam(*exchange, QStringLiteral("dont_block"), false) : std::nullopt;
    if (!dontBlock)
        return;
    // On success the response is left to poll, which receives the exchange itself.
    EventQueues::of(exchange->server()).poll(exchange, *queueId, *lastEventId, *dontBlock);
}

void deleteQueue(const ExchangePtr& exchange)
{
    const auto queueId = requireParam(*exchange, QStringLiteral("queue_id"));
    if (!queueId)
        return;
    EventQueues& queues = EventQueues::of(exchange->server());
    const EventQueues::Queue* queue = queues.queue(*queueId);
    // Another user's queue gets the same answer as an unknown one, so the reply doesn't reveal
    // that the id exists.
    if (!queue || queue->userId != *exchange->userId) {
        exchange->respond(Response::error(400, QStringLiteral("Bad event queue ID: %1").arg(*queueId),
                                          QStringLiteral("BAD_EVENT_QUEUE_ID"), {{QStringLiteral("queue_id"), *queueId}}));
        return;
    }
    queues.remove(*queueId);
    exchange->respond(Response::success());
}

} // namespace

void addEventsEndpoints(Router& router)
{
    router.add("POST", QStringLiteral("/register"), Access::User, registerQueue);
    router.add("GET", QStringLiteral("/events"), Access::User, getEvents);
    router.add("DELETE", QStringLiteral("/events"), Access::User, deleteQueue);
    // The list also names parameters that registerQueue doesn't read, such as narrow and
    // all_public_streams.
    router.accepts("POST", QStringLiteral("/register"),
                   {QStringLiteral("apply_markdown"), QStringLiteral("client_gravatar"), QStringLiteral("include_subscribers"),
                    QStringLiteral("slim_presence"), QStringLiteral("presence_history_limit_days"),
                    QStringLiteral("event_types"), QStringLiteral("all_public_streams"),
                    QStringLiteral("client_capabilities"), QStringLiteral("fetch_event_types"), QStringLiteral("narrow")});
    router.accepts("GET", QStringLiteral("/events"),
                   {QStringLiteral("queue_id"), QStringLiteral("last_event_id"), QStringLiteral("dont_block")});
    router.accepts("DELETE", QStringLiteral("/events"), {QStringLiteral("queue_id")});
}

} // namespace devserver
