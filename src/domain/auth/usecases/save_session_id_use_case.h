/*
 * Declares a coroutine use case that stores a web-session id through the shared auth repository.
 */
#pragma once

#include "domain/auth/repositories/auth_repository.h"

#include <memory>

// Stores the organization's web-session id.
class SaveSessionIdUseCase {
public:
    explicit SaveSessionIdUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<void> call(QString baseUrl, QString sessionId);
    // Forwards to call, so either form gives the same task; the base URL comes first.
    QCoro::Task<void> operator()(QString baseUrl, QString sessionId) { return call(baseUrl, sessionId); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
