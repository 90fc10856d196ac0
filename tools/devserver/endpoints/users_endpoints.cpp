/*
 * Answers user look-ups, presence reads and updates, and avatar requests. Handlers check their
 * parameters through shared helpers; an empty result ends the handler without a second reply.
 * Presence lives in the organization's chat profiles: updatePresence writes it, and the other
 * presence handlers read it back in an e-mail-keyed or an id-keyed format. addUsersEndpoints
 * connects the handlers to their routes and lists the parameters they take.
 */
#include "devserver/avatar_image.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"

#include <QDateTime>

namespace devserver {

namespace {

void getUsers(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const std::optional<bool> withProfile =
        boolParam(*exchange, QStringLiteral("include_custom_profile_fields"), false);
    // client_gravatar is only checked for a valid value; the answer doesn't depend on it.
    if (!withProfile || !boolParam(*exchange, QStringLiteral("client_gravatar"), true))
        return;
    // Absent means every user, while a present but empty list selects nobody.
    std::optional<QList<qint64>> ids;
    if (exchange->request().param(QStringLiteral("user_ids"))) {
        ids = idListParam(*exchange, QStringLiteral("user_ids"));
        if (!ids)
            return;
    }
    QJsonArray members;
    // Walking the users rather than the ids keeps the organization's order, drops unknown ids
    // silently and lists a repeated id once: [7, 7, 999] gives user 7 alone if there is no 999.
    for (const User& user : organization.users()) {
        if (!ids || ids->contains(user.id))
            members.append(chat_json::user(organization, user, *exchange->userId, *withProfile));
    }
    exchange->respond(Response::success({{QStringLiteral("members"), members}}));
}

// The user of the path, named by id or by e-mail; nothing after answering 400.
const User* pathUser(Exchange& exchange)
{
    Organization& organization = exchange.server().organization();
    const QString key = exchange.request().pathParameters.value(QStringLiteral("user_id"));
    bool ok = false;
    // A key that parses as a number is looked up by id only, with no second try as an e-mail.
    const qint64 id = key.toLongLong(&ok);
    const User* user = ok ? organization.userById(id) : organization.userByEmail(key);
    if (!user)
        chat_json::badRequest(exchange, QStringLiteral("No such user"));
    return user;
}

void getUser(const ExchangePtr& exchange)
{
    const User* user = pathUser(*exchange);
    if (!user)
        return;
    const std::optional<bool> withProfile =
        boolParam(*exchange, QStringLiteral("include_custom_profile_fields"), false);
    if (!withProfile || !boolParam(*exchange, QStringLiteral("client_gravatar"), true))
        return;
    exchange->respond(Response::success(
        {{QStringLiteral("user"), chat_json::user(exchange->server().organization(), *user, *exchange->userId, *withProfile)}}));
}

void getOwnUser(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    // Used without a null check, so the signed-in id must belong to an existing user.
    const User* user = organization.userById(*exchange->userId);
    QJsonObject fields = chat_json::user(organization, *user, user->id, true);
    // Stays -1 when there are no messages. The full scan means the result doesn't depend on the
    // order of the history.
    qint64 maxMessageId = -1;
    for (const ChatMessage& message : organization.chat.messages())
        maxMessageId = std::max(maxMessageId, message.id);
    fields.insert(QStringLiteral("max_message_id"), maxMessageId);
    // Guarantees the key in the answer, as an empty object when the user has no profile data.
    if (!fields.contains(QStringLiteral("profile_data")))
        fields.insert(QStringLiteral("profile_data"), QJsonObject());
    exchange->respond(Response::success(fields));
}

void getUserPresence(const ExchangePtr& exchange)
{
    const User* user = pathUser(*exchange);
    if (!user)
        return;
    const UserProfile& profile = exchange->server().organization().chat.profile(user->id);
    // An empty status stands for a user who has no presence yet; the two list builders below skip
    // such users for the same reason.
    if (profile.presenceStatus.isEmpty()) {
        // Repeats the key as the client wrote it, so the message shows an e-mail if the request
        // used one.
        chat_json::badRequest(*exchange, QStringLiteral("No presence data for %1")
                                             .arg(exchange->request().pathParameters.value(QStringLiteral("user_id"))));
        return;
    }
    exchange->respond(Response::success({{QStringLiteral("presence"), chat_json::presence(profile)}}));
}

// The legacy format, keyed by e-mail.
QJsonObject allPresences(Organization& organization)
{
    QJsonObject presences;
    for (const User& user : organization.users()) {
        const UserProfile& profile = organization.chat.profile(user.id);
        if (!profile.presenceStatus.isEmpty())
            presences.insert(user.email, chat_json::presence(profile));
    }
    return presences;
}

// The modern format: per user id, when the user was last active and last idle.
QJsonObject modernPresences(Organization& organization)
{
    QJsonObject presences;
    for (const User& user : organization.users()) {
        const UserProfile& profile = organization.chat.profile(user.id);
        // Keys are decimal strings because JSON object keys can't be numbers.
        if (!profile.presenceStatus.isEmpty())
            presences.insert(QString::number(user.id), chat_json::modernPresence(profile));
    }
    return presences;
}

void getRealmPresence(const ExchangePtr& exchange)
{
    // Seconds with a fraction: 1500 ms is sent as 1.5.
    exchange->respond(Response::success(
        {{QStringLiteral("server_timestamp"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0},
         {QStringLiteral("presences"), allPresences(exchange->server().organization())}}));
}

// Checks every parameter before touching the profile, so a rejected request changes nothing and
// raises no event. After that the order is compare, store, notify, reply: the event and the
// returned presences both see the new status.
void updatePresence(const ExchangePtr& exchange)
{
    const std::optional<QString> status = requireParam(*exchange, QStringLiteral("status"));
    if (!status)
        return;
    if (*status != QLatin1String("active") && *status != QLatin1String("idle")) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid status: %1").arg(*status));
        return;
    }
    const std::optional<bool> pingOnly = boolParam(*exchange, QStringLiteral("ping_only"), false);
    // slim_presence is read only once ping_only has parsed, so two bad values can't produce two
    // replies. An empty slim therefore covers a failure of either.
    const std::optional<bool> slim = pingOnly ? boolParam(*exchange, QStringLiteral("slim_presence"), false) : std::nullopt;
    // new_user_input and history_limit_days are validated, but their values have no effect here.
    if (!slim || !boolParam(*exchange, QStringLiteral("new_user_input"), false)
        || !intParam(*exchange, QStringLiteral("history_limit_days"), 0))
        return;
    // The mere presence of last_update_id selects the modern format, whatever its value.
    const bool modern = exchange->request().param(QStringLiteral("last_update_id")).has_value();
    if (modern && !intParam(*exchange, QStringLiteral("last_update_id"), -1, -1))
        return;
    Organization& organization = exchange->server().organization();
    UserProfile& profile = organization.chat.profile(*exchange->userId);
    // Must be computed before the next line overwrites the old status.
    const bool changed = profile.presenceStatus != *status;
    profile.presenceStatus = *status;
    // Refreshed on each accepted request, even when the status is the same, so repeated pings keep
    // the user current.
    profile.presenceTimestamp = QDateTime::currentSecsSinceEpoch();
    // An idle report leaves the last active time alone, which lets the two times drift apart.
    if (*status == QLatin1String("active"))
        profile.lastActiveTimestamp = profile.presenceTimestamp;
    // Only a real change is announced; a client repeating "active" causes no event.
    if (changed)
        event_hooks::presenceChanged(exchange->server(), *exchange->userId);
    QJsonObject reply{{QStringLiteral("presence_last_update_id"), organization.chat.nextPresenceUpdateId()}};
    // A ping still gets the update id, but is spared the full presence list.
    if (!*pingOnly) {
        reply.insert(QStringLiteral("server_timestamp"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
        // The modern format answers last_update_id or slim_presence; the legacy one is keyed by e-mail.
        reply.insert(QStringLiteral("presences"), modern || *slim ? modernPresences(organization) : allPresences(organization));
    }
    exchange->respond(Response::success(reply));
}

// Pictures are public here, so plain image views can show them.
void getAvatar(const ExchangePtr& exchange)
{
    bool ok = false;
    const qint64 id = exchange->request().pathParameters.value(QStringLiteral("user_id")).toLongLong(&ok);
    // Only numeric ids work here, unlike in pathUser, and failures are plain text rather than
    // JSON. The route is public, so this handler must not rely on exchange->userId.
    if (!ok || !exchange->server().organization().userById(id)) {
        exchange->respond(Response::text(404, "Not found"));
        return;
    }
    exchange->respond(Response::text(200, avatarPng(id), "image/png"));
}

} // namespace

// The user look-ups and presence endpoints.
void addUsersEndpoints(Router& router)
{
    router.add("GET", QStringLiteral("/users"), Access::User, getUsers);
    router.add("GET", QStringLiteral("/users/me"), Access::User, getOwnUser);
    router.add("POST", QStringLiteral("/users/me/presence"), Access::User, updatePresence);
    router.add("GET", QStringLiteral("/users/{user_id}"), Access::User, getUser);
    router.add("GET", QStringLiteral("/users/{user_id}/presence"), Access::User, getUserPresence);
    router.add("GET", QStringLiteral("/avatar/{user_id}"), Access::Public, getAvatar, Mount::Root);
    router.add("GET", QStringLiteral("/realm/presence"), Access::User, getRealmPresence);
    // These lists match what the handlers read. A handler that starts reading another parameter
    // needs its name added here too.
    const QStringList userFields{QStringLiteral("client_gravatar"), QStringLiteral("include_custom_profile_fields")};
    router.accepts("GET", QStringLiteral("/users"), userFields + QStringList{QStringLiteral("user_ids")});
    router.accepts("GET", QStringLiteral("/users/me"), {});
    router.accepts("GET", QStringLiteral("/users/{user_id}"), userFields);
    router.accepts("GET", QStringLiteral("/users/{user_id}/presence"), {});
    router.accepts("GET", QStringLiteral("/realm/presence"), {});
    router.accepts("POST", QStringLiteral("/users/me/presence"),
                   {QStringLiteral("status"), QStringLiteral("ping_only"), QStringLiteral("new_user_input"),
                    QStringLiteral("slim_presence"), QStringLiteral("last_update_id"),
                    QStringLiteral("history_limit_days")});
}

} // namespace devserver
