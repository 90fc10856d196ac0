/*
 * Awaits the repository's own user and passes it, or its exception, on.
 */
#include "domain/users/usecases/get_own_user_use_case.h"

QCoro::Task<UserEntity> GetOwnUserUseCase::call()
{
    co_return co_await m_repository->getOwnUser();
}
