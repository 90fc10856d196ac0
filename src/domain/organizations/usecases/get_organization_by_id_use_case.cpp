/*
 * Fetches one organization by id; a failed lookup reaches the awaiting caller.
 */
#include "domain/organizations/usecases/get_organization_by_id_use_case.h"

QCoro::Task<OrganizationEntity> GetOrganizationByIdUseCase::operator()(qint64 id) const
{
    // Keeps the repository alive across the await without relying on `this`.
    auto repository = m_repository;
    co_return co_await repository->getOrganizationById(id);
}
