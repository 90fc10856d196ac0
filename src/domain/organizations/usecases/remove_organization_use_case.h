/*
 * Wraps the repository's removal of an organization in a callable object; the task carries no
 * result, only completion or failure.
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// Deletes the stored organization.
class RemoveOrganizationUseCase {
public:
    explicit RemoveOrganizationUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<void> operator()(qint64 id) const;
    QCoro::Task<void> call(qint64 id) const { return (*this)(id); }

private:
    // Shared, so that a running call can hold its own reference.
    std::shared_ptr<OrganizationsRepository> m_repository;
};
