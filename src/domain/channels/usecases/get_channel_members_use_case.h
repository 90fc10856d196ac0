/*
 * Wraps the member lookup of one channel in a callable object over the shared repository.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// The user ids of one channel's members.
class GetChannelMembersUseCase {
public:
    explicit GetChannelMembersUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<ChannelMembersResponseEntity> call(ChannelMembersRequestEntity request);
    QCoro::Task<ChannelMembersResponseEntity> operator()(ChannelMembersRequestEntity request) { return call(request); }

private:
    // Shared ownership keeps the repository alive at least as long as this use case.
    std::shared_ptr<ChannelsRepository> m_repository;
};
