/*
 * Serves user and presence requests as coroutines, all of them going through one shared data
 * source.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// Declaring the name is enough here, since shared_ptr can hold an incomplete type; code that calls
// the data source needs its full header.
class UsersRemoteDataSource;

// Converts between entities and wire records around the remote data source.
class UsersRepositoryImpl : public UsersRepository {
public:
    explicit UsersRepositoryImpl(std::shared_ptr<UsersRemoteDataSource> dataSource);

    QCoro::Task<QList<UserEntity>> getUsers(UsersRequestEntity request) override;
    QCoro::Task<UserEntity> getUserById(qint64 userId) override;
    QCoro::Task<UserEntity> getOwnUser() override;
    QCoro::Task<UserPresenceResponseEntity> getUserPresence(UserPresenceRequestEntity request) override;
    QCoro::Task<PresencesResponseEntity> getAllPresences() override;
    QCoro::Task<UpdatePresenceResponseEntity> updatePresence(UpdatePresenceRequestEntity request) override;

private:
    std::shared_ptr<UsersRemoteDataSource> m_dataSource;
};
