/*
 * Declares the asynchronous interface through which the channel use cases reach subscriptions,
 * channels and topics. Each operation returns a QCoro task, so its result or exception reaches the
 * caller on awaiting it.
 */
#pragma once

#include "domain/channels/entities/channel_requests.h"
#include "domain/channels/entities/subscription_entity.h"
#include "domain/channels/entities/topic_entity.h"
#include "domain/channels/entities/user_topic_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// Subscriptions, channels and topics of the current organization.
class ChannelsRepository {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~ChannelsRepository() = default;

    // Without subscribers, the field of that name is absent in the entities, which differs from an
    // empty list.
    virtual QCoro::Task<QList<SubscriptionEntity>> getSubscribedChannels(bool includeSubscribers) = 0;
    virtual QCoro::Task<ChannelByIdResponseEntity> getChannelById(ChannelByIdRequestEntity request) = 0;
    virtual QCoro::Task<ChannelMembersResponseEntity> getChannelMembers(ChannelMembersRequestEntity request) = 0;
    virtual QCoro::Task<UpdateSubscriptionResponseEntity>
    updateSubscriptionSettings(UpdateSubscriptionRequestEntity request) = 0;
    // A server error body raises ServerExceptionEntity (its "msg" and "code").
    virtual QCoro::Task<CreateChannelResponseEntity> createChannel(CreateChannelRequestEntity request) = 0;
    virtual QCoro::Task<QList<TopicEntity>> getChannelTopics(qint64 streamId) = 0;
    // The request carries the wanted policy itself, so it states a target and not a toggle.
    virtual QCoro::Task<void> updateTopicMuting(UpdateTopicMutingRequestEntity request) = 0;
};
