/*
 * Awaits the repository's presences and passes them, or its exception, on.
 */
#include "domain/users/usecases/get_all_presences_use_case.h"

QCoro::Task<PresencesResponseEntity> GetAllPresencesUseCase::call()
{
    co_return co_await m_repository->getAllPresences();
}
