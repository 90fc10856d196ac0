#include "data/users/api/users_api_client.h"

#include "core/http_adapters/http_client.h"

UsersApiClient::UsersApiClient(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<UsersResponseDto> UsersApiClient::getUsers(std::optional<QString> userIds)
{
    HttpQuery query{{QStringLiteral("client_gravatar"), false}, {QStringLiteral("include_custom_profile_fields"), true}};
    if (userIds)
        query.append({QStringLiteral("user_ids"), *userIds});
    const HttpResponse response = co_await m_client->get(QStringLiteral("/users"), std::move(query));
    co_return UsersResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<UserByIdResponseDto> UsersApiClient::getUserById(qint64 userId)
{
    HttpQuery query{{QStringLiteral("include_custom_profile_fields"), true}};
    QString path = QStringLiteral("/users/") + QString::number(userId);
    const HttpResponse response = co_await m_client->get(std::move(path), std::move(query));
    co_return UserByIdResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<OwnUserResponseDto> UsersApiClient::getOwnUser()
{
    const HttpResponse response = co_await m_client->get(QStringLiteral("/users/me"));
    co_return OwnUserResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<UserPresenceResponseDto> UsersApiClient::getUserPresence(qint64 userId)
{
    QString path = QStringLiteral("/users/") + QString::number(userId) + QStringLiteral("/presence");
    const HttpResponse response = co_await m_client->get(std::move(path));
    co_return UserPresenceResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<PresencesResponseDto> UsersApiClient::getAllPresences()
{
    const HttpResponse response = co_await m_client->get(QStringLiteral("/realm/presence"));
    co_return PresencesResponseDto::fromJson(response.jsonObject(), response.body);
}

QCoro::Task<UpdatePresenceResponseDto> UsersApiClient::updatePresence(std::optional<qint64> lastUpdateId,
                                                                      bool newUserInput, PresenceStatus status,
                                                                      bool pingOnly)
{
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/users/me/presence");
    if (lastUpdateId)
        options.query.append({QStringLiteral("last_update_id"), *lastUpdateId});
    options.query.append({QStringLiteral("new_user_input"), newUserInput});
    options.query.append({QStringLiteral("status"), status});
    options.query.append({QStringLiteral("ping_only"), pingOnly});
    const HttpResponse response = co_await m_client->send(std::move(options));
    co_return UpdatePresenceResponseDto::fromJson(response.jsonObject());
}
