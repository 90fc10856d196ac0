/*
 * Deletes an organization's CSRF token.
 */
#include "domain/auth/usecases/delete_csrftoken_use_case.h"

QCoro::Task<void> DeleteCsrftokenUseCase::call(QString baseUrl)
{
    // Keeps the repository alive if this use case is destroyed mid-wait.
    auto repository = m_repository;
    co_await repository->deleteCsrfToken(baseUrl);
}
