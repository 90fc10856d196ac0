/*
 * Forwards each data source operation to the API client held as a member, unwrapping request
 * records into plain arguments on the way. Replies pass through unchanged; turning them into
 * entities is left to the caller.
 */
#include "data/users/datasources/users_remote_data_source_impl.h"

UsersRemoteDataSourceImpl::UsersRemoteDataSourceImpl(std::shared_ptr<HttpClient> client) : m_api(std::move(client)) {}

QCoro::Task<UsersResponseDto> UsersRemoteDataSourceImpl::getUsers(UsersRequestDto request)
{
    // An absent id list stays absent here, which asks for all users; ids 4 and 9 become the text
    // "[4,9]".
    co_return co_await m_api.getUsers(request.userIdsString());
}

QCoro::Task<UserByIdResponseDto> UsersRemoteDataSourceImpl::getUserById(qint64 userId)
{
    co_return co_await m_api.getUserById(userId);
}

QCoro::Task<OwnUserResponseDto> UsersRemoteDataSourceImpl::getOwnUser()
{
    co_return co_await m_api.getOwnUser();
}

QCoro::Task<UserPresenceResponseDto> UsersRemoteDataSourceImpl::getUserPresence(UserPresenceRequestDto request)
{
    co_return co_await m_api.getUserPresence(request.userIdOrEmail);
}

QCoro::Task<PresencesResponseDto> UsersRemoteDataSourceImpl::getAllPresences()
{
    co_return co_await m_api.getAllPresences();
}

QCoro::Task<UpdatePresenceResponseDto> UsersRemoteDataSourceImpl::updatePresence(UpdatePresenceRequestDto request)
{
    // The client takes status before pingOnly, while the record declares pingOnly first, so match
    // these by name, not by position.
    co_return co_await m_api.updatePresence(request.lastUpdateId, request.newUserInput, request.status, request.pingOnly);
}
