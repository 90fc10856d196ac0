#pragma once

#include "core/enums/presence_status.h"
#include "data/users/dto/own_user_response_dto.h"
#include "data/users/dto/presence_responses_dto.h"
#include "data/users/dto/user_by_id_response_dto.h"
#include "data/users/dto/users_response_dto.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class HttpClient;

// The users and presence endpoints of the chat server over the shared HTTP
// client. Query entries whose value is absent are left out.
class UsersApiClient {
public:
    explicit UsersApiClient(std::shared_ptr<HttpClient> client);

    // GET /users: client_gravatar false, include_custom_profile_fields true, user_ids when given.
    QCoro::Task<UsersResponseDto> getUsers(std::optional<QString> userIds);
    QCoro::Task<UserByIdResponseDto> getUserById(qint64 userId);
    QCoro::Task<OwnUserResponseDto> getOwnUser();
    QCoro::Task<UserPresenceResponseDto> getUserPresence(qint64 userId);
    QCoro::Task<PresencesResponseDto> getAllPresences();
    // POST /users/me/presence with last_update_id, new_user_input, status, ping_only as query.
    QCoro::Task<UpdatePresenceResponseDto> updatePresence(std::optional<qint64> lastUpdateId, bool newUserInput,
                                                          PresenceStatus status, bool pingOnly);

private:
    std::shared_ptr<HttpClient> m_client;
};
