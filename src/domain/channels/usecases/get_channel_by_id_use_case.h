/*
 * Wraps the lookup of one channel in a callable object over the shared repository.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// The header data of one channel.
class GetChannelByIdUseCase {
public:
    // The pointer is dereferenced without a check on each call, so it must not be null.
    explicit GetChannelByIdUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<ChannelByIdResponseEntity> call(ChannelByIdRequestEntity request);
    QCoro::Task<ChannelByIdResponseEntity> operator()(ChannelByIdRequestEntity request) { return call(request); }

private:
    std::shared_ptr<ChannelsRepository> m_repository;
};
