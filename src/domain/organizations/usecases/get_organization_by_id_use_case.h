/*
 * Wraps the repository's lookup by id in a callable object, so that callers depend on this one
 * operation and not on the whole repository.
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// One stored organization; fails with "Organization not found".
class GetOrganizationByIdUseCase {
public:
    explicit GetOrganizationByIdUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<OrganizationEntity> operator()(qint64 id) const;
    // Not a coroutine itself: it hands back the task that operator() created.
    QCoro::Task<OrganizationEntity> call(qint64 id) const { return (*this)(id); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
