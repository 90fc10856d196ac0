/*
 * Requests users and presence from an organization's server and returns the replies as DTOs. Each
 * method builds a path and query, awaits the shared HttpClient and parses the JSON body. Methods
 * that return user profiles also rewrite avatar addresses through resolveAvatar() before handing
 * the reply on, so callers get them already tied to the server that answered.
 */
#include "data/users/api/users_api_client.h"

#include "core/config/reply_limits.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_pin.h"

namespace {

// A user's avatar names the server it came from from here on, whatever
// organization is on screen when it is drawn.
void resolveAvatar(std::optional<QString>& avatarUrl, const HttpResponse& response)
{
    // The organization is taken from the request that produced this reply, not from any current
    // selection, so a switch during the await cannot attach an avatar to the wrong server. A user
    // without an avatar stays without one.
    if (avatarUrl)
        avatarUrl = organizationUrl(OrganizationPin::organizationOf(response.request), *avatarUrl);
}

} // namespace

UsersApiClient::UsersApiClient(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<UsersResponseDto> UsersApiClient::getUsers(std::optional<QString> userIds)
{
    HttpQuery query{{QStringLiteral("client_gravatar"), false}, {QStringLiteral("include_custom_profile_fields"), true}};
    // Without ids the key is left out altogether, which is different from sending an empty list.
    if (userIds)
        query.append({QStringLiteral("user_ids"), *userIds});
    HttpRequestOptions options;
    // The list can span the whole organization, so it sets its own body limit; the requests for a
    // single user leave the options at their defaults.
    options.maxBodyBytes = ReplyLimits::organizationWide;
    const HttpResponse response = co_await m_client->get(QStringLiteral("/users"), std::move(query), std::move(options));
    UsersResponseDto reply = UsersResponseDto::fromJson(response.jsonObject());
    // Iterates by reference, because the address has to change in the reply itself and not in a
    // copy.
    for (UserDto& user : reply.members)
        resolveAvatar(user.avatarUrl, response);
    co_return reply;
}

QCoro::Task<UserByIdResponseDto> UsersApiClient::getUserById(qint64 userId)
{
    HttpQuery query{{QStringLiteral("include_custom_profile_fields"), true}};
    QString path = QStringLiteral("/users/") + QString::number(userId);
    const HttpResponse response = co_await m_client->get(std::move(path), std::move(query));
    UserByIdResponseDto reply = UserByIdResponseDto::fromJson(response.jsonObject());
    // Has to come after parsing and before the return, as in the other profile methods; a path
    // skipped here would leave the caller with the address as the server sent it.
    resolveAvatar(reply.user.avatarUrl, response);
    co_return reply;
}

QCoro::Task<OwnUserResponseDto> UsersApiClient::getOwnUser()
{
    const HttpResponse response = co_await m_client->get(QStringLiteral("/users/me"));
    OwnUserResponseDto reply = OwnUserResponseDto::fromJson(response.jsonObject());
    // The own user's fields sit directly in the reply, so there is no nested user object to go
    // through.
    resolveAvatar(reply.avatarUrl, response);
    co_return reply;
}

QCoro::Task<UserPresenceResponseDto> UsersApiClient::getUserPresence(qint64 userId)
{
    QString path = QStringLiteral("/users/") + QString::number(userId) + QStringLiteral("/presence");
    const HttpResponse response = co_await m_client->get(std::move(path));
    co_return UserPresenceResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<PresencesResponseDto> UsersApiClient::getAllPresences()
{
    HttpRequestOptions options;
    options.maxBodyBytes = ReplyLimits::organizationWide;
    const HttpResponse response = co_await m_client->get(QStringLiteral("/realm/presence"), {}, std::move(options));
    // The parser gets the raw body as well as the parsed object, so both must come from the same
    // response.
    co_return PresencesResponseDto::fromJson(response.jsonObject(), response.body);
}

QCoro::Task<UpdatePresenceResponseDto> UsersApiClient::updatePresence(std::optional<qint64> lastUpdateId,
                                                                      bool newUserInput, PresenceStatus status,
                                                                      bool pingOnly)
{
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/users/me/presence");
    // Left out when there is no earlier update to name, so that a first call does not claim an id
    // such as 0.
    if (lastUpdateId)
        options.query.append({QStringLiteral("last_update_id"), *lastUpdateId});
    options.query.append({QStringLiteral("new_user_input"), newUserInput});
    options.query.append({QStringLiteral("status"), status});
    options.query.append({QStringLiteral("ping_only"), pingOnly});
    // Goes through send() with the method set by hand; the values travel in the query and no body
    // is set.
    const HttpResponse response = co_await m_client->send(std::move(options));
    co_return UpdatePresenceResponseDto::fromJson(response.jsonObject());
}
