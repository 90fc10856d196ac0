#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The credentials of every organization, kept apart by a scope: the
// organization's base URL (trimmed by the store). An empty stored value
// reads as absent for callers that send it.
class TokenStorage {
public:
    virtual ~TokenStorage() = default;

    // Stores email + ":" + apiKey.
    virtual QCoro::Task<void> saveToken(QString scope, QString email, QString apiKey) = 0;
    virtual QCoro::Task<std::optional<QString>> getToken(QString scope) = 0;
    virtual QCoro::Task<void> deleteToken(QString scope) = 0;

    virtual QCoro::Task<void> saveSessionIdCookie(QString scope, QString sessionId) = 0;
    virtual QCoro::Task<std::optional<QString>> getSessionId(QString scope) = 0;
    virtual QCoro::Task<void> deleteSessionId(QString scope) = 0;

    virtual QCoro::Task<void> saveCsrfTokenCookie(QString scope, QString csrfToken) = 0;
    virtual QCoro::Task<std::optional<QString>> getCsrftoken(QString scope) = 0;
    virtual QCoro::Task<void> deleteCsrfToken(QString scope) = 0;
};
