#pragma once

#include "data/channels/api/channels_api_client.h"
#include "data/channels/datasources/channels_data_source.h"

// Over the shared HTTP client (passed in rather than looked up, so tests can
// hand it a client of their own).
class ChannelsDataSourceImpl : public ChannelsDataSource {
public:
    explicit ChannelsDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<SubscriptionsResponseDto> getSubscribedChannels(bool includeSubscribers) override;
    QCoro::Task<ChannelByIdResponseDto> getChannelById(qint64 streamId) override;
    QCoro::Task<ChannelMembersResponseDto> getChannelMembers(qint64 streamId) override;
    QCoro::Task<ResponseDto> updateSubscriptionSettings(UpdateSubscriptionSettingsRequestDto request) override;
    QCoro::Task<CreateChannelResponseDto> createChannel(CreateChannelRequestDto request) override;
    QCoro::Task<TopicsResponseDto> getChannelTopics(qint64 streamId) override;
    QCoro::Task<void> updateTopicMuting(UpdateTopicMutingRequestDto request) override;

private:
    ChannelsApiClient m_api;
};
