/*
 * Declares a coroutine use case that stores an API token through the shared auth repository.
 */
#pragma once

#include "domain/auth/repositories/auth_repository.h"

#include <memory>

// Stores email + ":" + apiKey as the organization's API token.
class SaveTokenUseCase {
public:
    explicit SaveTokenUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

    // Three QStrings in a row: the compiler cannot catch a swapped e-mail address and key.
    QCoro::Task<void> call(QString baseUrl, QString email, QString apiKey);
    QCoro::Task<void> operator()(QString baseUrl, QString email, QString apiKey) { return call(baseUrl, email, apiKey); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
