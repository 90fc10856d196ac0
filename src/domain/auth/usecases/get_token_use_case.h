#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class TokenStorage;

// The stored API token of an organization (scope: its base URL).
class GetTokenUseCase {
public:
    explicit GetTokenUseCase(std::shared_ptr<TokenStorage> storage);
    virtual ~GetTokenUseCase() = default;

    // Absent when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> operator()(QString baseUrl) const;
    QCoro::Task<std::optional<QString>> call(QString baseUrl) const { return (*this)(std::move(baseUrl)); }

private:
    std::shared_ptr<TokenStorage> m_storage;
};
