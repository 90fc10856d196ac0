/*
 * Declares a coroutine use case that stores a CSRF token through the shared auth repository.
 */
#pragma once

#include "domain/auth/repositories/auth_repository.h"

#include <memory>

// Stores the organization's CSRF token.
class SaveCsrftokenUseCase {
public:
    explicit SaveCsrftokenUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<void> call(QString baseUrl, QString csrfToken);
    // Forwards to call; both arguments are QStrings, so the base URL must come first.
    QCoro::Task<void> operator()(QString baseUrl, QString csrfToken) { return call(baseUrl, csrfToken); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
