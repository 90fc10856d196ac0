/*
 * Wraps the subscription fetch in a callable object that takes no arguments.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

// The subscribed channels, always without their subscriber lists.
class GetSubscribedChannelsUseCase {
public:
    explicit GetSubscribedChannelsUseCase(std::shared_ptr<ChannelsRepository> repository) : m_repository(std::move(repository)) {}

    // A caller that needs subscriber lists has to ask the repository itself, as no parameter here
    // turns them on.
    QCoro::Task<QList<SubscriptionEntity>> call();
    QCoro::Task<QList<SubscriptionEntity>> operator()() { return call(); }

private:
    std::shared_ptr<ChannelsRepository> m_repository;
};
