/*
 * Asks the repository for the settings of the server at a base URL.
 */
#include "domain/organizations/usecases/get_organization_settings_use_case.h"

QCoro::Task<ServerSettingsEntity> GetOrganizationSettingsUseCase::operator()(QString baseUrl) const
{
    // A frame-owned reference, since the use case may be gone when the reply arrives.
    auto repository = m_repository;
    co_return co_await repository->getOrganizationSettings(std::move(baseUrl));
}
