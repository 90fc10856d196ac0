/*
 * Wraps the change of a topic's visibility in a callable object over the shared repository.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// Changes the signed-in user's visibility of one topic.
class UpdateTopicMutingUseCase {
public:
    explicit UpdateTopicMutingUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    // The task carries no value: finishing without an exception is the only sign of success.
    QCoro::Task<void> call(UpdateTopicMutingRequestEntity request);
    QCoro::Task<void> operator()(UpdateTopicMutingRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<ChannelsRepository> m_repository;
};
