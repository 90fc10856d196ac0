/*
 * Reads an organization's CSRF token from the token storage.
 */
#include "domain/auth/usecases/get_csrftoken_use_case.h"

#include "core/token_storage/token_storage.h"

GetCsrftokenUseCase::GetCsrftokenUseCase(std::shared_ptr<TokenStorage> storage) : m_storage(std::move(storage)) {}

QCoro::Task<std::optional<QString>> GetCsrftokenUseCase::operator()(QString baseUrl) const
{
    // The copy keeps the storage alive if this object is destroyed while the read is suspended.
    auto storage = m_storage;
    co_return co_await storage->getCsrftoken(baseUrl);
}
