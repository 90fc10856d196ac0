/*
 * Forwards the creation request to the repository and awaits the reply.
 */
#include "domain/channels/usecases/create_channel_use_case.h"

QCoro::Task<CreateChannelResponseEntity> CreateChannelUseCase::call(CreateChannelRequestEntity request)
{
    co_return co_await m_repository->createChannel(std::move(request));
}
