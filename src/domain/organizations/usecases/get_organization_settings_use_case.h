/*
 * Wraps the repository's settings request in a callable object that takes a base URL, not an
 * organization id, so a server can be asked before it is stored.
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// A server's public settings (GET of the base URL + "/api/v1/server_settings").
class GetOrganizationSettingsUseCase {
public:
    explicit GetOrganizationSettingsUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}

    // `baseUrl` is taken by value because a reference could dangle once the coroutine suspends.
    QCoro::Task<ServerSettingsEntity> operator()(QString baseUrl) const;
    QCoro::Task<ServerSettingsEntity> call(QString baseUrl) const { return (*this)(std::move(baseUrl)); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
