/*
 * Moves the request on to the repository and awaits the list.
 */
#include "domain/users/usecases/get_users_use_case.h"

QCoro::Task<QList<UserEntity>> GetUsersUseCase::call(UsersRequestEntity request)
{
    co_return co_await m_repository->getUsers(std::move(request));
}
