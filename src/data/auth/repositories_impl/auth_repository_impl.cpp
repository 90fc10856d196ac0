/*
 * Connects the sign-in request and the credential storage to the domain layer. A sign-in goes
 * through the remote source and is cut down to the entity, while the save and delete methods hand
 * their storage task to one shared wrapper that reports failures. Signing in stores nothing by
 * itself, so the caller has to save the key with saveToken.
 */
#include "data/auth/repositories_impl/auth_repository_impl.h"

#include "core/utils/debug_inspection.h"
#include "data/auth/datasources/auth_remote_data_source.h"
#include "core/token_storage/token_storage.h"

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                       std::shared_ptr<TokenStorage> storage)
    : m_remote(std::move(remote)), m_storage(std::move(storage))
{
}

QCoro::Task<ApiKeyEntity> AuthRepositoryImpl::fetchApiKey(ApiKeyRequestEntity request)
{
    auto remote = m_remote;
    ApiKeyRequestDto dto = ApiKeyRequestDto::fromEntity(request);
    // This call is not wrapped by reported, so a failure reaches the caller without passing the
    // debug hook here.
    const FetchApiKeyResponseDto reply = co_await remote->fetchApiKey(std::move(dto));
    co_return reply.toEntity();
}

QCoro::Task<void> AuthRepositoryImpl::reported(QCoro::Task<void> operation, QString where)
{
    try {
        // A failed task raises its exception when it is awaited, so the await has to be inside the
        // try.
        co_await std::move(operation);
    } catch (...) {
        // The current exception can only be captured inside the handler; the bare throw then
        // passes on the same exception with its type intact.
        DebugInspection::report(where, std::current_exception());
        throw;
    }
}

QCoro::Task<void> AuthRepositoryImpl::saveToken(QString baseUrl, QString email, QString apiKey)
{
    // The local pointer keeps the storage alive until the task ends, and the by-value strings live
    // in the coroutine frame for as long. The methods below follow the same pattern.
    auto storage = m_storage;
    co_await reported(storage->saveToken(baseUrl, email, apiKey), QStringLiteral("AuthRepository.saveToken"));
}

QCoro::Task<void> AuthRepositoryImpl::deleteToken(QString baseUrl)
{
    auto storage = m_storage;
    co_await reported(storage->deleteToken(baseUrl), QStringLiteral("AuthRepository.deleteToken"));
}

QCoro::Task<void> AuthRepositoryImpl::saveSessionId(QString baseUrl, QString sessionId)
{
    auto storage = m_storage;
    co_await reported(storage->saveSessionIdCookie(baseUrl, sessionId), QStringLiteral("AuthRepository.saveSessionId"));
}

QCoro::Task<void> AuthRepositoryImpl::deleteSessionId(QString baseUrl)
{
    auto storage = m_storage;
    co_await reported(storage->deleteSessionId(baseUrl), QStringLiteral("AuthRepository.deleteSessionId"));
}

QCoro::Task<void> AuthRepositoryImpl::saveCsrfToken(QString baseUrl, QString csrfToken)
{
    auto storage = m_storage;
    co_await reported(storage->saveCsrfTokenCookie(baseUrl, csrfToken), QStringLiteral("AuthRepository.saveCsrfToken"));
}

QCoro::Task<void> AuthRepositoryImpl::deleteCsrfToken(QString baseUrl)
{
    auto storage = m_storage;
    co_await reported(storage->deleteCsrfToken(baseUrl), QStringLiteral("AuthRepository.deleteCsrfToken"));
}
