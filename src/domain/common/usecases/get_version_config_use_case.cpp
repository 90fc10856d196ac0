/*
 * Hands the reading of the version index to the repository.
 */
#include "domain/common/usecases/get_version_config_use_case.h"

#include "domain/common/repositories/version_index_repository.h"

GetVersionConfigUseCase::GetVersionConfigUseCase(std::shared_ptr<VersionIndexRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<VersionConfigEntity> GetVersionConfigUseCase::call()
{
    // The repository's task is returned as it is, without a coroutine here, so the caller awaits
    // it directly.
    return m_repository->getVersionConfig();
}
