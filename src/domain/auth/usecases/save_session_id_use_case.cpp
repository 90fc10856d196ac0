/*
 * Stores an organization's web-session id.
 */
#include "domain/auth/usecases/save_session_id_use_case.h"

QCoro::Task<void> SaveSessionIdUseCase::call(QString baseUrl, QString sessionId)
{
    // The write can finish even if this use case is gone.
    auto repository = m_repository;
    co_await repository->saveSessionId(baseUrl, sessionId);
}
