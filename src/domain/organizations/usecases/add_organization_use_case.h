#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// Stores an organization (or refreshes the one under the same base URL).
class AddOrganizationUseCase {
public:
    explicit AddOrganizationUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<OrganizationEntity> operator()(OrganizationRequestEntity request) const;
    QCoro::Task<OrganizationEntity> call(OrganizationRequestEntity request) const { return (*this)(std::move(request)); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
