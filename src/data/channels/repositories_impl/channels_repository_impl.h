/*
 * Implements the domain's channel repository on top of a data source, so callers work with
 * entities and the DTOs stay inside the implementation.
 */
#pragma once

#include "domain/channels/repositories/channels_repository.h"

#include <memory>

/* A forward declaration is enough for the shared_ptr member and keeps the data source's DTO
   headers out of this one. */
class ChannelsDataSource;

class ChannelsRepositoryImpl : public ChannelsRepository {
public:
    explicit ChannelsRepositoryImpl(std::shared_ptr<ChannelsDataSource> dataSource);

    QCoro::Task<QList<SubscriptionEntity>> getSubscribedChannels(bool includeSubscribers) override;
    QCoro::Task<ChannelByIdResponseEntity> getChannelById(ChannelByIdRequestEntity request) override;
    QCoro::Task<ChannelMembersResponseEntity> getChannelMembers(ChannelMembersRequestEntity request) override;
    QCoro::Task<UpdateSubscriptionResponseEntity>
    updateSubscriptionSettings(UpdateSubscriptionRequestEntity request) override;
    QCoro::Task<CreateChannelResponseEntity> createChannel(CreateChannelRequestEntity request) override;
    QCoro::Task<QList<TopicEntity>> getChannelTopics(qint64 streamId) override;
    QCoro::Task<void> updateTopicMuting(UpdateTopicMutingRequestEntity request) override;

private:
    /* Must not be null, as each method dereferences it directly. */
    std::shared_ptr<ChannelsDataSource> m_dataSource;
};
