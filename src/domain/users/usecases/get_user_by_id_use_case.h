/*
 * Forwards the id unchecked to the shared users repository, so what an unknown id leads to is
 * decided by the repository's implementation.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// One user by id.
class GetUserByIdUseCase {
public:
    explicit GetUserByIdUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UserEntity> call(qint64 userId);
    QCoro::Task<UserEntity> operator()(qint64 userId) { return call(userId); }

private:
    std::shared_ptr<UsersRepository> m_repository;
};
