#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class TokenStorage;

// Minimal for now: the stored CSRF token of an organization (scope: its base URL).
class GetCsrftokenUseCase {
public:
    explicit GetCsrftokenUseCase(std::shared_ptr<TokenStorage> storage);
    virtual ~GetCsrftokenUseCase() = default;

    virtual QCoro::Task<std::optional<QString>> operator()(QString baseUrl) const;

private:
    std::shared_ptr<TokenStorage> m_storage;
};
