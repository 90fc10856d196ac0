/*
 * Forwards a request to the shared users repository. It travels by value and is moved at each
 * step, so the id list is not copied on the way.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// Some users by id, or all users.
class GetUsersUseCase {
public:
    explicit GetUsersUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<QList<UserEntity>> call(UsersRequestEntity request);
    QCoro::Task<QList<UserEntity>> operator()(UsersRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<UsersRepository> m_repository;
};
