/*
 * Wraps the bare id in the repository's request type and awaits the answer.
 */
#include "domain/users/usecases/get_user_presence_use_case.h"

QCoro::Task<UserPresenceResponseEntity> GetUserPresenceUseCase::call(qint64 userId)
{
    co_return co_await m_repository->getUserPresence(UserPresenceRequestEntity{userId});
}
