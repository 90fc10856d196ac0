/*
 * Signs in with a password through the auth repository.
 */
#include "domain/auth/usecases/fetch_api_key_use_case.h"

QCoro::Task<ApiKeyEntity> FetchApiKeyUseCase::call(QString username, QString password)
{
    auto repository = m_repository;
    // Filled by position: username first, then password, both QStrings.
    ApiKeyRequestEntity request{username, password};
    co_return co_await repository->fetchApiKey(std::move(request));
}
