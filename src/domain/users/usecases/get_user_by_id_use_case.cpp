/*
 * Awaits the repository's lookup and passes its user, or its exception, on.
 */
#include "domain/users/usecases/get_user_by_id_use_case.h"

QCoro::Task<UserEntity> GetUserByIdUseCase::call(qint64 userId)
{
    co_return co_await m_repository->getUserById(userId);
}
