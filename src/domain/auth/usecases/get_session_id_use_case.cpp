/*
 * Reads an organization's web-session id from the token storage.
 */
#include "domain/auth/usecases/get_session_id_use_case.h"

#include "core/token_storage/token_storage.h"

GetSessionIdUseCase::GetSessionIdUseCase(std::shared_ptr<TokenStorage> storage) : m_storage(std::move(storage)) {}

QCoro::Task<std::optional<QString>> GetSessionIdUseCase::operator()(QString baseUrl) const
{
    // The coroutine must not depend on this object after suspending, so it holds its own
    // reference.
    auto storage = m_storage;
    co_return co_await storage->getSessionId(baseUrl);
}
