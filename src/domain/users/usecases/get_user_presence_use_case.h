/*
 * Lets callers pass a plain user id while the shared users repository takes a request entity; the
 * wrapping happens in call(), which the operator also uses.
 */
#pragma once

#include "domain/users/repositories/users_repository.h"

#include <memory>

// One user's presence.
class GetUserPresenceUseCase {
public:
    explicit GetUserPresenceUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UserPresenceResponseEntity> call(qint64 userId);
    QCoro::Task<UserPresenceResponseEntity> operator()(qint64 userId) { return call(userId); }

private:
    std::shared_ptr<UsersRepository> m_repository;
};
