/*
 * Passes an organization to the repository and returns the entity it stored.
 */
#include "domain/organizations/usecases/add_organization_use_case.h"

QCoro::Task<OrganizationEntity> AddOrganizationUseCase::operator()(OrganizationRequestEntity request) const
{
    // The coroutine frame's own reference keeps the repository alive if the use case is destroyed
    // while suspended.
    auto repository = m_repository;
    co_return co_await repository->addOrganization(std::move(request));
}
