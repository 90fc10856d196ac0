#pragma once

#include "data/users/api/users_api_client.h"
#include "data/users/datasources/users_remote_data_source.h"

// Unpacks the request records into the REST client's arguments. Built over
// the shared HTTP client (passed in rather than looked up, so tests can hand
// it a client of their own).
class UsersRemoteDataSourceImpl : public UsersRemoteDataSource {
public:
    explicit UsersRemoteDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<UsersResponseDto> getUsers(UsersRequestDto request) override;
    QCoro::Task<UserByIdResponseDto> getUserById(qint64 userId) override;
    QCoro::Task<OwnUserResponseDto> getOwnUser() override;
    QCoro::Task<UserPresenceResponseDto> getUserPresence(UserPresenceRequestDto request) override;
    QCoro::Task<PresencesResponseDto> getAllPresences() override;
    QCoro::Task<UpdatePresenceResponseDto> updatePresence(UpdatePresenceRequestDto request) override;

private:
    UsersApiClient m_api;
};
