/*
 * Forwards to the shared users repository without keeping the result, so a second call asks the
 * repository again.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// The signed-in user.
class GetOwnUserUseCase {
public:
    explicit GetOwnUserUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UserEntity> call();
    QCoro::Task<UserEntity> operator()() { return call(); }

private:
    std::shared_ptr<UsersRepository> m_repository;
};
