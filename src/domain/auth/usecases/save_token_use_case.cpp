/*
 * Stores an organization's API credentials.
 */
#include "domain/auth/usecases/save_token_use_case.h"

QCoro::Task<void> SaveTokenUseCase::call(QString baseUrl, QString email, QString apiKey)
{
    // Holds the repository until the write ends, even without this use case.
    auto repository = m_repository;
    co_await repository->saveToken(baseUrl, email, apiKey);
}
