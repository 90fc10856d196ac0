#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// Every stored organization, first added first. Virtual so the real-time hub
// can be driven without a database in tests.
class GetAllOrganizationsUseCase {
public:
    explicit GetAllOrganizationsUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}
    virtual ~GetAllOrganizationsUseCase() = default;

    virtual QCoro::Task<QList<OrganizationEntity>> operator()() const;
    QCoro::Task<QList<OrganizationEntity>> call() const { return (*this)(); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
