/*
 * Reads an organization's API token from the token storage.
 */
#include "domain/auth/usecases/get_token_use_case.h"

#include "core/token_storage/token_storage.h"

GetTokenUseCase::GetTokenUseCase(std::shared_ptr<TokenStorage> storage) : m_storage(std::move(storage)) {}

QCoro::Task<std::optional<QString>> GetTokenUseCase::operator()(QString baseUrl) const
{
    // The local reference keeps the storage alive until the read has finished.
    auto storage = m_storage;
    co_return co_await storage->getToken(baseUrl);
}
