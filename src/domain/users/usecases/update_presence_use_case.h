/*
 * Forwards a presence report to the shared users repository. The operator moves its request into
 * call(), so both ways in lead to the same single repository call.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// Reports the own presence.
class UpdatePresenceUseCase {
public:
    explicit UpdatePresenceUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UpdatePresenceResponseEntity> call(UpdatePresenceRequestEntity request);
    QCoro::Task<UpdatePresenceResponseEntity> operator()(UpdatePresenceRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<UsersRepository> m_repository;
};
