#include "devserver/avatar_image.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"

#include <QDateTime>

namespace devserver {

namespace {

void getUsers(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const bool withProfile = chat_json::boolParam(*exchange, QStringLiteral("include_custom_profile_fields"), false);
    std::optional<QList<qint64>> ids;
    if (const auto text = exchange->request().param(QStringLiteral("user_ids"))) {
        ids = chat_json::idList(*text);
        if (!ids) {
            chat_json::badRequest(*exchange, QStringLiteral("user_ids is not a list"));
            return;
        }
    }
    QJsonArray members;
    for (const User& user : organization.users()) {
        if (!ids || ids->contains(user.id))
            members.append(chat_json::user(organization, user, withProfile));
    }
    exchange->respond(Response::success({{QStringLiteral("members"), members}}));
}

const User* pathUser(Exchange& exchange)
{
    bool ok = false;
    const qint64 id = exchange.request().pathParameters.value(QStringLiteral("user_id")).toLongLong(&ok);
    const User* user = ok ? exchange.server().organization().userById(id) : nullptr;
    if (!user)
        chat_json::badRequest(exchange, QStringLiteral("No such user"));
    return user;
}

void getUser(const ExchangePtr& exchange)
{
    const User* user = pathUser(*exchange);
    if (!user)
        return;
    const bool withProfile = chat_json::boolParam(*exchange, QStringLiteral("include_custom_profile_fields"), false);
    exchange->respond(Response::success(
        {{QStringLiteral("user"), chat_json::user(exchange->server().organization(), *user, withProfile)}}));
}

void getOwnUser(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const User* user = organization.userById(*exchange->userId);
    QJsonObject fields = chat_json::user(organization, *user, true);
    qint64 maxMessageId = -1;
    for (const ChatMessage& message : organization.chat.messages())
        maxMessageId = std::max(maxMessageId, message.id);
    fields.insert(QStringLiteral("max_message_id"), maxMessageId);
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
    if (profile.presenceStatus.isEmpty()) {
        exchange->respond(Response::success({{QStringLiteral("presence"), QJsonObject()}}));
        return;
    }
    exchange->respond(Response::success({{QStringLiteral("presence"), chat_json::presence(profile)}}));
}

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

void getRealmPresence(const ExchangePtr& exchange)
{
    exchange->respond(Response::success(
        {{QStringLiteral("server_timestamp"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0},
         {QStringLiteral("presences"), allPresences(exchange->server().organization())}}));
}

void updatePresence(const ExchangePtr& exchange)
{
    const std::optional<QString> status = exchange->request().param(QStringLiteral("status"));
    if (!status || (*status != QLatin1String("active") && *status != QLatin1String("idle"))) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid status: %1").arg(status.value_or(QString())));
        return;
    }
    Organization& organization = exchange->server().organization();
    UserProfile& profile = organization.chat.profile(*exchange->userId);
    profile.presenceStatus = *status;
    profile.presenceTimestamp = QDateTime::currentSecsSinceEpoch();
    QJsonObject reply{{QStringLiteral("presence_last_update_id"), organization.chat.nextPresenceUpdateId()},
                      {QStringLiteral("server_timestamp"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0}};
    if (!chat_json::boolParam(*exchange, QStringLiteral("ping_only"), false))
        reply.insert(QStringLiteral("presences"), allPresences(organization));
    exchange->respond(Response::success(reply));
}

// Pictures are public here, so plain image views can show them.
void getAvatar(const ExchangePtr& exchange)
{
    bool ok = false;
    const qint64 id = exchange->request().pathParameters.value(QStringLiteral("user_id")).toLongLong(&ok);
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
}

} // namespace devserver
