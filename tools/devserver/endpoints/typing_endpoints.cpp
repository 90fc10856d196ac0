/*
 * Checks typing notices and passes them on as events to the other users. Each request goes through
 * setTyping, which settles the operation and the type and then hands over to the direct or the
 * channel variant. Those variants check their own parameters, raise the event and send the success
 * reply, in that order, so a refused request raises no event. No typing state is kept here: a
 * "stop" is accepted without an earlier "start".
 */
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"

#include <algorithm>

namespace devserver {

namespace {

// Dereferences userId without a check, so it must stay behind a route registered with
// Access::User.
void directTyping(const ExchangePtr& exchange, const QString& op)
{
    if (!exchange->request().param(QStringLiteral("to"))) {
        chat_json::badRequest(*exchange, QStringLiteral("Missing 'to' argument"));
        return;
    }
    // Nothing is answered on this path, so idListParam has to have sent the error itself when it
    // returns no value.
    const std::optional<QList<qint64>> to = idListParam(*exchange, QStringLiteral("to"));
    if (!to)
        return;
    Organization& organization = exchange->server().organization();
    // All ids are checked before the event goes out, so one unknown user refuses the whole
    // request. An empty list passes this loop untouched and is caught after it.
    for (qint64 id : *to) {
        if (!organization.userById(id)) {
            chat_json::badRequest(*exchange, QStringLiteral("Invalid user ID %1").arg(id));
            return;
        }
    }
    if (to->isEmpty()) {
        chat_json::badRequest(*exchange, QStringLiteral("Empty 'to' list"));
        return;
    }
    // The event names the whole conversation, sender included, in ascending order: sender 5
    // writing to 9 and 2 gives 2, 5, 9, the same list the other two would produce. A sender
    // already in the list is not added twice.
    QList<qint64> participants = *to;
    if (!participants.contains(*exchange->userId))
        participants << *exchange->userId;
    std::sort(participants.begin(), participants.end());
    event_hooks::typing(exchange->server(), *exchange->userId, participants, op);
    exchange->respond(Response::success());
}

void channelTyping(const ExchangePtr& exchange, const QString& op)
{
    if (!exchange->request().param(QStringLiteral("stream_id"))) {
        chat_json::badRequest(*exchange, QStringLiteral("Missing 'stream_id' argument"));
        return;
    }
    const std::optional<qint64> streamId = intParam(*exchange, QStringLiteral("stream_id"), 0);
    if (!streamId)
        return;
    const std::optional<QString> topic = exchange->request().param(QStringLiteral("topic"));
    // Only an absent topic is refused; one that is present but empty goes through.
    if (!topic) {
        chat_json::badRequest(*exchange, QStringLiteral("Missing topic"));
        return;
    }
    if (!exchange->server().organization().chat.channel(*streamId)) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid channel ID"));
        return;
    }
    event_hooks::typingInChannel(exchange->server(), *exchange->userId, *streamId, *topic, op);
    exchange->respond(Response::success());
}

// POST /typing: "start" or "stop" typing to the users of "to" (a direct or
// group chat) or in the topic of a channel.
void setTyping(const ExchangePtr& exchange)
{
    const std::optional<QString> op = requireParam(*exchange, QStringLiteral("op"));
    if (!op)
        return;
    if (*op != QLatin1String("start") && *op != QLatin1String("stop")) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid op"));
        return;
    }
    // Without a type the request counts as direct. "private" and "stream" are accepted as second
    // names for "direct" and "channel".
    const QString type = exchange->request().param(QStringLiteral("type")).value_or(QStringLiteral("direct"));
    if (type == QLatin1String("direct") || type == QLatin1String("private"))
        directTyping(exchange, *op);
    else if (type == QLatin1String("stream") || type == QLatin1String("channel"))
        channelTyping(exchange, *op);
    else
        chat_json::badRequest(*exchange, QStringLiteral("Invalid type"));
}

} // namespace

void addTypingEndpoints(Router& router)
{
    // The names accepted here are the union of what both variants read, although one request uses
    // only some of them.
    router.add("POST", QStringLiteral("/typing"), Access::User, setTyping);
    router.accepts("POST", QStringLiteral("/typing"),
                   {QStringLiteral("type"), QStringLiteral("op"), QStringLiteral("to"), QStringLiteral("stream_id"),
                    QStringLiteral("topic")});
}

} // namespace devserver
