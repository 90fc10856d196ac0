#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class TokenStorage;

// Minimal for now: the stored API token of an organization (scope: its base URL).
class GetTokenUseCase {
public:
    explicit GetTokenUseCase(std::shared_ptr<TokenStorage> storage);
    virtual ~GetTokenUseCase() = default;

    virtual QCoro::Task<std::optional<QString>> operator()(QString baseUrl) const;

private:
    std::shared_ptr<TokenStorage> m_storage;
};
