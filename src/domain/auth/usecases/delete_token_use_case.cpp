/*
 * Deletes an organization's API token.
 */
#include "domain/auth/usecases/delete_token_use_case.h"

QCoro::Task<void> DeleteTokenUseCase::call(QString baseUrl)
{
    // Holds the repository until the deletion ends, even without this use case.
    auto repository = m_repository;
    co_await repository->deleteToken(baseUrl);
}
