#pragma once

#include "domain/auth/entities/api_key_entity.h"
#include "domain/auth/entities/api_key_request_entity.h"

#include <QCoro/QCoroTask>

// The password sign-in and the writes of the three credentials of an
// organization (scope: its base URL). A failed write reaches the debug hook
// and is passed on unchanged.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<ApiKeyEntity> fetchApiKey(ApiKeyRequestEntity request) = 0;
    virtual QCoro::Task<void> saveToken(QString baseUrl, QString email, QString apiKey) = 0;
    virtual QCoro::Task<void> deleteToken(QString baseUrl) = 0;
    virtual QCoro::Task<void> saveSessionId(QString baseUrl, QString sessionId) = 0;
    virtual QCoro::Task<void> deleteSessionId(QString baseUrl) = 0;
    virtual QCoro::Task<void> saveCsrfToken(QString baseUrl, QString csrfToken) = 0;
    virtual QCoro::Task<void> deleteCsrfToken(QString baseUrl) = 0;
};
