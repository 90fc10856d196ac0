/*
 * Deletes an organization's web-session id.
 */
#include "domain/auth/usecases/delete_session_id_use_case.h"

QCoro::Task<void> DeleteSessionIdUseCase::call(QString baseUrl)
{
    // The frame's own reference outlasts this use case if it is destroyed mid-wait.
    auto repository = m_repository;
    co_await repository->deleteSessionId(baseUrl);
}
