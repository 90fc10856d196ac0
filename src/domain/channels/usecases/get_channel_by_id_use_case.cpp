/*
 * Forwards the lookup to the repository and awaits the channel's data.
 */
#include "domain/channels/usecases/get_channel_by_id_use_case.h"

QCoro::Task<ChannelByIdResponseEntity> GetChannelByIdUseCase::call(ChannelByIdRequestEntity request)
{
    co_return co_await m_repository->getChannelById(request);
}
