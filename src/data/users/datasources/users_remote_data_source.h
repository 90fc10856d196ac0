/*
 * Abstract seam between the users repository and the HTTP side. Each operation returns a QCoro
 * task that yields a response record, so callers await it and convert the record themselves.
 * Request records are taken by value, so an implementing coroutine owns its copy while suspended.
 */
#pragma once

#include "data/users/dto/own_user_response_dto.h"
#include "data/users/dto/presence_requests_dto.h"
#include "data/users/dto/presence_responses_dto.h"
#include "data/users/dto/user_by_id_response_dto.h"
#include "data/users/dto/users_request_dto.h"
#include "data/users/dto/users_response_dto.h"

#include <QCoro/QCoroTask>

// The users and presence operations in wire records.
class UsersRemoteDataSource {
public:
    virtual ~UsersRemoteDataSource() = default;

    virtual QCoro::Task<UsersResponseDto> getUsers(UsersRequestDto request) = 0;
    virtual QCoro::Task<UserByIdResponseDto> getUserById(qint64 userId) = 0;
    virtual QCoro::Task<OwnUserResponseDto> getOwnUser() = 0;
    virtual QCoro::Task<UserPresenceResponseDto> getUserPresence(UserPresenceRequestDto request) = 0;
    virtual QCoro::Task<PresencesResponseDto> getAllPresences() = 0;
    virtual QCoro::Task<UpdatePresenceResponseDto> updatePresence(UpdatePresenceRequestDto request) = 0;
};
