/*
 * Forwards the member request to the repository and awaits the reply.
 */
#include "domain/channels/usecases/get_channel_members_use_case.h"

QCoro::Task<ChannelMembersResponseEntity> GetChannelMembersUseCase::call(ChannelMembersRequestEntity request)
{
    co_return co_await m_repository->getChannelMembers(request);
}
