/*
 * Lets a user list, create, edit and delete their own drafts, which live in a per-user list in
 * channelState. readDraft checks the JSON of a draft for both creating and editing and returns
 * either a Draft or an error text. pathDraft finds the draft named in the path for editing and
 * deleting. Requests are checked in full before the stored list is touched.
 */
#include "devserver/dev_organization.h"
#include "devserver/dev_router.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"
#include "core/utils/json_integer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <variant>

namespace devserver {

namespace {

// The key names match those readDraft reads, apart from "id", which the server assigns.
QJsonObject draftJson(const Draft& draft)
{
    QJsonArray to;
    for (qint64 id : draft.to)
        to.append(id);
    return {{QStringLiteral("id"), draft.id},           {QStringLiteral("type"), draft.type},
            {QStringLiteral("to"), to},                 {QStringLiteral("topic"), draft.topic},
            {QStringLiteral("content"), draft.content}, {QStringLiteral("timestamp"), draft.timestamp}};
}

// A draft object of a request, or an error text.
std::variant<Draft, QString> readDraft(Organization& organization, const QJsonValue& value)
{
    if (!value.isObject())
        return QStringLiteral("Draft is not a dict");
    const QJsonObject object = value.toObject();
    Draft draft;
    // A missing type reads as an empty string, which the next check accepts as a draft without a
    // recipient kind.
    draft.type = object.value(QStringLiteral("type")).toString();
    if (draft.type != QLatin1String("stream") && draft.type != QLatin1String("private") && !draft.type.isEmpty())
        return QStringLiteral("Invalid draft type");
    // A "to" that is missing or not a list counts as empty. That is allowed for a private or
    // untyped draft but fails the channel check below.
    for (const QJsonValue& id : object.value(QStringLiteral("to")).toArray()) {
        const std::optional<qint64> number = JsonInteger::truncated(id);
        if (!number)
            return QStringLiteral("Invalid to");
        draft.to.append(*number);
    }
    // The size is tested before first(), which needs a non-empty list.
    if (draft.type == QLatin1String("stream")
        && (draft.to.size() != 1 || !organization.chat.channel(draft.to.first())))
        return QStringLiteral("Must specify exactly 1 channel ID for channel messages");
    // Only private drafts hold user ids in "to"; for other types the loop runs over an empty list.
    for (qint64 id : draft.type == QLatin1String("private") ? draft.to : QList<qint64>()) {
        if (!organization.userById(id))
            return QStringLiteral("Invalid user ID %1").arg(id);
    }
    // The content must be present as a string, though it may be empty, while a missing topic
    // simply becomes empty.
    if (!object.value(QStringLiteral("content")).isString())
        return QStringLiteral("content is not a string");
    draft.topic = object.value(QStringLiteral("topic")).toString();
    draft.content = object.value(QStringLiteral("content")).toString();
    const QJsonValue timestamp = object.value(QStringLiteral("timestamp"));
    // A number from the client is kept as sent, fractions included; anything else is replaced by
    // the current time in seconds.
    draft.timestamp = timestamp.isDouble() ? timestamp.toDouble()
                                           : double(QDateTime::currentSecsSinceEpoch());
    // The id is not set here: createDrafts assigns a new one and editDraft restores the old one.
    return draft;
}

void getDrafts(const ExchangePtr& exchange)
{
    const QList<Draft>& drafts =
        exchange->server().organization().chat.channelState.drafts(*exchange->userId);
    QJsonArray list;
    for (const Draft& draft : drafts)
        list.append(draftJson(draft));
    exchange->respond(Response::success({{QStringLiteral("count"), drafts.size()}, {QStringLiteral("drafts"), list}}));
}

void createDrafts(const ExchangePtr& exchange)
{
    const auto text = requireParam(*exchange, QStringLiteral("drafts"));
    if (!text)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray()) {
        chat_json::badRequest(*exchange, QStringLiteral("drafts is not a list"));
        return;
    }
    Organization& organization = exchange->server().organization();
    // Drafts are collected first and stored only when the whole list is valid. With three drafts
    // and a bad second one, none is stored and no id is used up.
    QList<Draft> created;
    for (const QJsonValue& value : document.array()) {
        auto draft = readDraft(organization, value);
        if (auto* error = std::get_if<QString>(&draft)) {
            chat_json::badRequest(*exchange, *error);
            return;
        }
        created.append(std::get<Draft>(draft));
    }
    ChannelState& state = organization.chat.channelState;
    QJsonArray ids;
    for (Draft& draft : created) {
        // Ids are handed out in request order, so the client can match the returned ids to its
        // drafts by position.
        draft.id = state.nextDraftId();
        state.drafts(*exchange->userId).append(draft);
        ids.append(draft.id);
    }
    exchange->respond(Response::success({{QStringLiteral("ids"), ids}}));
}

// Points into the user's stored list, so the result holds only until that list changes; null means
// that 404 has been answered. Only the caller's own list is searched, so another user's draft id
// also gives 404.
Draft* pathDraft(Exchange& exchange)
{
    bool ok = false;
    const qint64 id = exchange.request().pathParameters.value(QStringLiteral("draft_id")).toLongLong(&ok);
    QList<Draft>& drafts = exchange.server().organization().chat.channelState.drafts(*exchange.userId);
    for (Draft& draft : drafts) {
        // A path piece that is not a number never matches and ends in the same 404.
        if (ok && draft.id == id)
            return &draft;
    }
    exchange.respond(Response::error(404, QStringLiteral("Draft does not exist"), QStringLiteral("BAD_REQUEST")));
    return nullptr;
}

void editDraft(const ExchangePtr& exchange)
{
    Draft* existing = pathDraft(*exchange);
    if (!existing)
        return;
    const auto text = requireParam(*exchange, QStringLiteral("draft"));
    if (!text)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    // Anything but a JSON object is passed on as a null value, so readDraft reports it as "Draft
    // is not a dict".
    auto draft = readDraft(exchange->server().organization(),
                           document.isObject() ? QJsonValue(document.object()) : QJsonValue());
    if (auto* error = std::get_if<QString>(&draft)) {
        chat_json::badRequest(*exchange, *error);
        return;
    }
    // The assignment replaces the whole draft, including its id, so the id is saved and put back.
    const qint64 id = existing->id;
    *existing = std::get<Draft>(draft);
    existing->id = id;
    exchange->respond(Response::success());
}

void deleteDraft(const ExchangePtr& exchange)
{
    Draft* existing = pathDraft(*exchange);
    if (!existing)
        return;
    // Copied first because removal shifts or destroys the element that existing points to.
    const qint64 id = existing->id;
    QList<Draft>& drafts = exchange->server().organization().chat.channelState.drafts(*exchange->userId);
    drafts.removeIf([id](const Draft& draft) { return draft.id == id; });
    exchange->respond(Response::success());
}

} // namespace

void addDraftsEndpoints(Router& router)
{
    // The handlers dereference userId unchecked, so these routes must stay behind an access level
    // that guarantees a user.
    router.add("GET", QStringLiteral("/drafts"), Access::User, getDrafts);
    router.add("POST", QStringLiteral("/drafts"), Access::User, createDrafts);
    router.add("PATCH", QStringLiteral("/drafts/{draft_id}"), Access::User, editDraft);
    router.add("DELETE", QStringLiteral("/drafts/{draft_id}"), Access::User, deleteDraft);
    router.accepts("GET", QStringLiteral("/drafts"), {});
    router.accepts("POST", QStringLiteral("/drafts"), {QStringLiteral("drafts")});
    router.accepts("PATCH", QStringLiteral("/drafts/{draft_id}"), {QStringLiteral("draft")});
    router.accepts("DELETE", QStringLiteral("/drafts/{draft_id}"), {});
}

} // namespace devserver
