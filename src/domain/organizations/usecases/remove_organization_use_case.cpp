/*
 * Deletes an organization through the repository and finishes when that does.
 */
#include "domain/organizations/usecases/remove_organization_use_case.h"

QCoro::Task<void> RemoveOrganizationUseCase::operator()(qint64 id) const
{
    // Keeps the repository alive until the deletion completes.
    auto repository = m_repository;
    co_await repository->removeOrganization(id);
}
