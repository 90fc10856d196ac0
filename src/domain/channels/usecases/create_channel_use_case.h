/*
 * Wraps channel creation in a callable object, so callers depend on one operation and not on the
 * whole repository.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// Creates a channel; a server refusal raises ServerExceptionEntity (e.g. code "CHANNEL_ALREADY_EXISTS").
class CreateChannelUseCase {
public:
    explicit CreateChannelUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    // Taken by value: the coroutine keeps its own request while suspended, whatever happens to the
    // caller's.
    QCoro::Task<CreateChannelResponseEntity> call(CreateChannelRequestEntity request);
    QCoro::Task<CreateChannelResponseEntity> operator()(CreateChannelRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<ChannelsRepository> m_repository;
};
