/*
 * Declares the asynchronous boundary through which the user use cases fetch users and read or
 * report presence. Callers await a QCoro task, which delivers the result or throws the operation's
 * exception.
 */
#pragma once

#include "domain/users/entities/presences_response_entity.h"
#include "domain/users/entities/update_presence_request_entity.h"
#include "domain/users/entities/update_presence_response_entity.h"
#include "domain/users/entities/user_entity.h"
#include "domain/users/entities/user_presence_request_entity.h"
#include "domain/users/entities/user_presence_response_entity.h"
#include "domain/users/entities/users_request_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The users and presence operations in entities.
class UsersRepository {
public:
    // Virtual, so that deleting an implementation through this interface runs its own destructor.
    virtual ~UsersRepository() = default;

    // The request comes by value, so a coroutine implementation owns the ids while it is
    // suspended.
    virtual QCoro::Task<QList<UserEntity>> getUsers(UsersRequestEntity request) = 0;
    virtual QCoro::Task<UserEntity> getUserById(qint64 userId) = 0;
    virtual QCoro::Task<UserEntity> getOwnUser() = 0;
    virtual QCoro::Task<UserPresenceResponseEntity> getUserPresence(UserPresenceRequestEntity request) = 0;
    virtual QCoro::Task<PresencesResponseEntity> getAllPresences() = 0;
    virtual QCoro::Task<UpdatePresenceResponseEntity> updatePresence(UpdatePresenceRequestEntity request) = 0;
};
