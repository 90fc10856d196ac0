/*
 * Implements the channel data source by forwarding to the API client it owns. Most methods pass
 * their arguments straight on; the settings update first encodes its request as text, the topic
 * update unpacks its request, and channel creation turns an HTTP error with a body into a server
 * exception.
 */
#include "data/channels/datasources/channels_data_source_impl.h"

#include "core/errors/http_exception.h"
#include "data/common/dto/server_exception_dto.h"

ChannelsDataSourceImpl::ChannelsDataSourceImpl(std::shared_ptr<HttpClient> client) : m_api(std::move(client)) {}

QCoro::Task<SubscriptionsResponseDto> ChannelsDataSourceImpl::getSubscribedChannels(bool includeSubscribers)
{
    co_return co_await m_api.getSubscribedChannels(includeSubscribers);
}

QCoro::Task<ChannelByIdResponseDto> ChannelsDataSourceImpl::getChannelById(qint64 streamId)
{
    co_return co_await m_api.getChannelById(streamId);
}

QCoro::Task<ChannelMembersResponseDto> ChannelsDataSourceImpl::getChannelMembers(qint64 streamId)
{
    co_return co_await m_api.getChannelMembers(streamId);
}

QCoro::Task<ResponseDto> ChannelsDataSourceImpl::updateSubscriptionSettings(UpdateSubscriptionSettingsRequestDto request)
{
    QString text = request.subscriptionDataText();
    co_return co_await m_api.updateSubscriptionSettings(std::move(text));
}

QCoro::Task<CreateChannelResponseDto> ChannelsDataSourceImpl::createChannel(CreateChannelRequestDto request)
{
    // Carries the body out of the handler, because the caught error is gone once the handler ends.
    std::optional<QByteArray> errorBody;
    try {
        // Awaiting inside the try is what lets the handler see the failure. Success returns from
        // here, so the throw at the end is reached only after errorBody has been set.
        co_return co_await m_api.createChannel(std::move(request));
    } catch (const HttpException& error) {
        // Only a reply with a body is a server error; anything else passes on.
        if (error.type() != HttpException::Type::BadResponse || error.body().isEmpty())
            throw;
        errorBody = error.body();
    }
    // A body that is not a JSON object raises its format error here instead.
    throw ServerExceptionDto::fromBody(*errorBody);
}

QCoro::Task<TopicsResponseDto> ChannelsDataSourceImpl::getChannelTopics(qint64 streamId)
{
    co_return co_await m_api.getChannelTopics(streamId);
}

QCoro::Task<void> ChannelsDataSourceImpl::updateTopicMuting(UpdateTopicMutingRequestDto request)
{
    // The policy is handed on unchanged; its conversion to a number happens in the API client.
    co_await m_api.changeTopicVisibilityPolicy(request.streamId, request.topicName, request.visibilityPolicy);
}
