/*
 * Abstract access to subscriptions, channels and topics, returning DTOs as the server sent them.
 * Callers pass typed requests, and turning those into wire text is left to the implementation.
 */
#pragma once

#include "data/channels/dto/create_channel_dto.h"
#include "data/channels/dto/stream_dto.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/channels/dto/subscription_property_update_dto.h"
#include "data/channels/dto/topic_dto.h"
#include "data/channels/dto/user_topic_dto.h"

#include <QCoro/QCoroTask>

// The subscriptions, channels and topics of the chat server.
class ChannelsDataSource {
public:
    virtual ~ChannelsDataSource() = default;

    virtual QCoro::Task<SubscriptionsResponseDto> getSubscribedChannels(bool includeSubscribers) = 0;
    virtual QCoro::Task<ChannelByIdResponseDto> getChannelById(qint64 streamId) = 0;
    virtual QCoro::Task<ChannelMembersResponseDto> getChannelMembers(qint64 streamId) = 0;
    // Takes the structured request, while the API client below it expects finished text.
    virtual QCoro::Task<ResponseDto> updateSubscriptionSettings(UpdateSubscriptionSettingsRequestDto request) = 0;
    // A server error body raises ServerExceptionDto in place of the HTTP error.
    virtual QCoro::Task<CreateChannelResponseDto> createChannel(CreateChannelRequestDto request) = 0;
    virtual QCoro::Task<TopicsResponseDto> getChannelTopics(qint64 streamId) = 0;
    // Muting is expressed as a visibility policy in the request, so the same call can also lift it
    // by carrying another policy.
    virtual QCoro::Task<void> updateTopicMuting(UpdateTopicMutingRequestDto request) = 0;
};
