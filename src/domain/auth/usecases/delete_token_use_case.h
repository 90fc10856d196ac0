/*
 * Declares a coroutine use case that deletes an API token through the shared auth repository.
 */
#pragma once

#include "domain/auth/repositories/auth_repository.h"

#include <memory>

// Deletes the organization's API token.
class DeleteTokenUseCase {
public:
    explicit DeleteTokenUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<void> call(QString baseUrl);
    // Lets the object be passed where a callable is expected; it behaves exactly like call.
    QCoro::Task<void> operator()(QString baseUrl) { return call(baseUrl); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
