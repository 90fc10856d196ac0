/*
 * Moves the presence request on to the repository and awaits its response.
 */
#include "domain/users/usecases/update_presence_use_case.h"

QCoro::Task<UpdatePresenceResponseEntity> UpdatePresenceUseCase::call(UpdatePresenceRequestEntity request)
{
    co_return co_await m_repository->updatePresence(std::move(request));
}
