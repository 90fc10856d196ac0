#pragma once

#include "domain/auth/repositories/auth_repository.h"

#include <memory>

// The password sign-in: the API key and the e-mail address as the server spells it.
class FetchApiKeyUseCase {
public:
    explicit FetchApiKeyUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<ApiKeyEntity> call(QString username, QString password);
    QCoro::Task<ApiKeyEntity> operator()(QString username, QString password) { return call(username, password); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
