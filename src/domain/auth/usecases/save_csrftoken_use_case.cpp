/*
 * Stores an organization's CSRF token.
 */
#include "domain/auth/usecases/save_csrftoken_use_case.h"

QCoro::Task<void> SaveCsrftokenUseCase::call(QString baseUrl, QString csrfToken)
{
    // Keeps the repository alive if this use case is destroyed mid-write.
    auto repository = m_repository;
    co_await repository->saveCsrfToken(baseUrl, csrfToken);
}
