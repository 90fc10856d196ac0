/*
 * Answers the domain layer's channel calls by converting each request to what the data source
 * takes, awaiting it, and mapping replies back to entities. Requests arrive by value, so the
 * coroutine frame owns them across suspension. Errors from the data source pass through unchanged,
 * except in createChannel, which turns a ServerExceptionDto into its domain entity.
 */
#include "data/channels/repositories_impl/channels_repository_impl.h"

#include "data/channels/datasources/channels_data_source.h"
#include "data/common/dto/server_exception_dto.h"

ChannelsRepositoryImpl::ChannelsRepositoryImpl(std::shared_ptr<ChannelsDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
}

// The reply's order is kept. When includeSubscribers is false, a list the reply does carry is
// discarded, so callers can rely on the optional being unset.
QCoro::Task<QList<SubscriptionEntity>> ChannelsRepositoryImpl::getSubscribedChannels(bool includeSubscribers)
{
    const SubscriptionsResponseDto response = co_await m_dataSource->getSubscribedChannels(includeSubscribers);
    QList<SubscriptionEntity> subscriptions;
    subscriptions.reserve(response.subscriptions.size());
    for (const SubscriptionDto& subscription : response.subscriptions) {
        SubscriptionEntity entity = subscription.toEntity();
        // Fetched without subscribers: the list is unknown, not empty.
        if (!includeSubscribers)
            entity.subscribers.reset();
        subscriptions.append(std::move(entity));
    }
    co_return subscriptions;
}

QCoro::Task<ChannelByIdResponseEntity> ChannelsRepositoryImpl::getChannelById(ChannelByIdRequestEntity request)
{
    const ChannelByIdResponseDto response = co_await m_dataSource->getChannelById(request.streamId);
    co_return response.toEntity();
}

QCoro::Task<ChannelMembersResponseEntity> ChannelsRepositoryImpl::getChannelMembers(ChannelMembersRequestEntity request)
{
    const ChannelMembersResponseDto response = co_await m_dataSource->getChannelMembers(request.streamId);
    co_return response.toEntity();
}

QCoro::Task<UpdateSubscriptionResponseEntity>
ChannelsRepositoryImpl::updateSubscriptionSettings(UpdateSubscriptionRequestEntity request)
{
    UpdateSubscriptionSettingsRequestDto dto = UpdateSubscriptionSettingsRequestDto::fromEntity(request);
    const ResponseDto response = co_await m_dataSource->updateSubscriptionSettings(std::move(dto));
    // Only the server's msg reaches the caller; the reply's result is dropped.
    UpdateSubscriptionResponseEntity entity;
    entity.msg = response.msg;
    co_return entity;
}

QCoro::Task<CreateChannelResponseEntity> ChannelsRepositoryImpl::createChannel(CreateChannelRequestEntity request)
{
    CreateChannelRequestDto dto = CreateChannelRequestDto::fromEntity(request);
    // Filled only in the catch block; the success path has already left through co_return, so the
    // dereference at the end always finds a value.
    std::optional<ServerExceptionEntity> serverError;
    try {
        const CreateChannelResponseDto response = co_await m_dataSource->createChannel(std::move(dto));
        co_return response.toEntity();
    } catch (const ServerExceptionDto& error) {
        serverError = error.toEntity();
    }
    // Thrown outside the handler, after the caught DTO is released. Callers therefore catch
    // ServerExceptionEntity; other error types skip this line and propagate as they are.
    throw *serverError;
}

QCoro::Task<QList<TopicEntity>> ChannelsRepositoryImpl::getChannelTopics(qint64 streamId)
{
    const TopicsResponseDto response = co_await m_dataSource->getChannelTopics(streamId);
    QList<TopicEntity> topics;
    topics.reserve(response.topics.size());
    for (const TopicDto& topic : response.topics)
        topics.append(topic.toEntity());
    co_return topics;
}

QCoro::Task<void> ChannelsRepositoryImpl::updateTopicMuting(UpdateTopicMutingRequestEntity request)
{
    // There is no reply to convert, so completion without an exception is the only sign of
    // success.
    UpdateTopicMutingRequestDto dto{request.streamId, request.topicName, request.visibilityPolicy};
    co_await m_dataSource->updateTopicMuting(std::move(dto));
}
