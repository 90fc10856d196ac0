#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class TokenStorage;

// Minimal for now: the stored web-session id of an organization (scope: its base URL).
class GetSessionIdUseCase {
public:
    explicit GetSessionIdUseCase(std::shared_ptr<TokenStorage> storage);
    virtual ~GetSessionIdUseCase() = default;

    virtual QCoro::Task<std::optional<QString>> operator()(QString baseUrl) const;

private:
    std::shared_ptr<TokenStorage> m_storage;
};
