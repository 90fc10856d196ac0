/*
 * Wraps the topic fetch of one channel in a callable object over the shared repository.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// The topics of one channel, in reply order.
class GetTopicsUseCase {
public:
    explicit GetTopicsUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    // The list is passed on as the repository returns it, without sorting or filtering.
    QCoro::Task<QList<TopicEntity>> call(qint64 streamId);
    QCoro::Task<QList<TopicEntity>> operator()(qint64 streamId) { return call(streamId); }

private:
    std::shared_ptr<ChannelsRepository> m_repository;
};
