#pragma once

#include "core/enums/topic_visibility_policy.h"
#include "data/channels/dto/create_channel_dto.h"
#include "data/channels/dto/stream_dto.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/channels/dto/topic_dto.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;

// The subscription, channel and topic endpoints of the chat server over the
// shared HTTP client.
class ChannelsApiClient {
public:
    explicit ChannelsApiClient(std::shared_ptr<HttpClient> client);

    // GET /users/me/subscriptions?include_subscribers=...
    QCoro::Task<SubscriptionsResponseDto> getSubscribedChannels(bool includeSubscribers);
    QCoro::Task<ChannelByIdResponseDto> getChannelById(qint64 streamId);
    QCoro::Task<ChannelMembersResponseDto> getChannelMembers(qint64 streamId);
    // POST /users/me/subscriptions/properties, form field "subscription_data"; the reply's "msg".
    QCoro::Task<ResponseDto> updateSubscriptionSettings(QString subscriptionData);
    // POST /channels/create; the HTTP error passes on as it is.
    QCoro::Task<CreateChannelResponseDto> createChannel(CreateChannelRequestDto request);
    // GET /users/me/<stream id>/topics
    QCoro::Task<TopicsResponseDto> getChannelTopics(qint64 streamId);
    // POST /user_topics with stream_id, topic, visibility_policy as query; the reply is not read.
    QCoro::Task<void> changeTopicVisibilityPolicy(qint64 streamId, QString topic,
                                                  TopicVisibilityPolicy visibilityPolicy);

private:
    std::shared_ptr<HttpClient> m_client;
};
