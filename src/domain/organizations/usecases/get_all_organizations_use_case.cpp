/*
 * Reads the full organization list through the repository.
 */
#include "domain/organizations/usecases/get_all_organizations_use_case.h"

QCoro::Task<QList<OrganizationEntity>> GetAllOrganizationsUseCase::operator()() const
{
    // Held by the frame, so the repository outlives a use case destroyed during the await.
    auto repository = m_repository;
    co_return co_await repository->getAllOrganizations();
}
