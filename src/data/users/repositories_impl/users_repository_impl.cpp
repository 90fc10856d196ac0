/*
 * Implements the domain's users repository on top of the remote data source. Each call turns its
 * request entity into a wire record where one is needed, awaits the reply and returns entities, so
 * wire records do not leave this layer. Nothing is cached, and errors raised while awaiting or
 * converting reach the caller through the returned task.
 */
#include "data/users/repositories_impl/users_repository_impl.h"

#include "data/users/datasources/users_remote_data_source.h"
#include "data/users/dto/users_request_dto.h"

UsersRepositoryImpl::UsersRepositoryImpl(std::shared_ptr<UsersRemoteDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
}

// The request is taken by value because a coroutine's reference parameter could dangle once it is
// suspended.
QCoro::Task<QList<UserEntity>> UsersRepositoryImpl::getUsers(UsersRequestEntity request)
{
    UsersRequestDto dto = toDto(request);
    const UsersResponseDto response = co_await m_dataSource->getUsers(std::move(dto));
    QList<UserEntity> users;
    users.reserve(response.members.size());
    // Conversion can throw on a malformed profile value, so one such member fails the whole call
    // instead of being skipped.
    for (const UserDto& member : response.members)
        users.append(member.toEntity());
    co_return users;
}

QCoro::Task<UserEntity> UsersRepositoryImpl::getUserById(qint64 userId)
{
    const UserByIdResponseDto response = co_await m_dataSource->getUserById(userId);
    co_return response.user.toEntity();
}

QCoro::Task<UserEntity> UsersRepositoryImpl::getOwnUser()
{
    const OwnUserResponseDto response = co_await m_dataSource->getOwnUser();
    co_return response.toEntity();
}

QCoro::Task<UserPresenceResponseEntity> UsersRepositoryImpl::getUserPresence(UserPresenceRequestEntity request)
{
    // Only the numeric user id is ever sent, despite the record's member name.
    const UserPresenceResponseDto response = co_await m_dataSource->getUserPresence(UserPresenceRequestDto{request.userId});
    co_return response.toEntity();
}

QCoro::Task<PresencesResponseEntity> UsersRepositoryImpl::getAllPresences()
{
    const PresencesResponseDto response = co_await m_dataSource->getAllPresences();
    co_return response.toEntity();
}

QCoro::Task<UpdatePresenceResponseEntity> UsersRepositoryImpl::updatePresence(UpdatePresenceRequestEntity request)
{
    // Positional initialisation follows the declaration order of UpdatePresenceRequestDto: id,
    // input flag, ping flag, status. Keep the two in step, since the adjacent bools can be
    // exchanged without a compile error.
    UpdatePresenceRequestDto dto{request.lastUpdateId, request.newUserInput, request.pingOnly, request.status};
    const UpdatePresenceResponseDto response = co_await m_dataSource->updatePresence(std::move(dto));
    co_return response.toEntity();
}
