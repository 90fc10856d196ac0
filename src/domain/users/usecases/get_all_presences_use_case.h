/*
 * Forwards to the shared users repository and adds no handling of its own. The call operator goes
 * through call(), so both spellings behave alike.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// Every user's presence, by e-mail address.
class GetAllPresencesUseCase {
public:
    explicit GetAllPresencesUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<PresencesResponseEntity> call();
    QCoro::Task<PresencesResponseEntity> operator()() { return call(); }

private:
    std::shared_ptr<UsersRepository> m_repository;
};
