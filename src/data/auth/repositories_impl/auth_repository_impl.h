/*
 * Declares the repository that joins remote sign-in with local credential storage. It keeps no
 * credentials in its own fields: each save or delete goes to the token storage with the base URL
 * it concerns.
 */
#pragma once

#include "domain/auth/repositories/auth_repository.h"

#include <functional>
#include <memory>

// Forward declarations are enough here because only shared pointers to these types are held.
class AuthRemoteDataSource;
class TokenStorage;

class AuthRepositoryImpl : public AuthRepository {
public:
    AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<TokenStorage> storage);

    QCoro::Task<ApiKeyEntity> fetchApiKey(ApiKeyRequestEntity request) override;
    // The token, session id and CSRF token are saved and deleted separately, so clearing one
    // leaves the others to their own calls.
    QCoro::Task<void> saveToken(QString baseUrl, QString email, QString apiKey) override;
    QCoro::Task<void> deleteToken(QString baseUrl) override;
    QCoro::Task<void> saveSessionId(QString baseUrl, QString sessionId) override;
    QCoro::Task<void> deleteSessionId(QString baseUrl) override;
    QCoro::Task<void> saveCsrfToken(QString baseUrl, QString csrfToken) override;
    QCoro::Task<void> deleteCsrfToken(QString baseUrl) override;

private:
    // Runs one storage operation; its failure reaches the debug hook and is rethrown.
    static QCoro::Task<void> reported(QCoro::Task<void> operation, QString where);

    std::shared_ptr<AuthRemoteDataSource> m_remote;
    std::shared_ptr<TokenStorage> m_storage;
};
