/*
 * Builds the HTTP requests for subscriptions, channels and topics and parses the JSON replies into
 * DTOs. Reads put ids into the path, the two form posts send text fields, and the topic policy
 * change sends its values in the query. HTTP errors are not caught here and reach the caller.
 */
#include "data/channels/api/channels_api_client.h"

#include "core/config/reply_limits.h"
#include "core/http_adapters/http_client.h"
#include "data/messages/dto/id_list_text.h"

ChannelsApiClient::ChannelsApiClient(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<SubscriptionsResponseDto> ChannelsApiClient::getSubscribedChannels(bool includeSubscribers)
{
    HttpQuery query{{QStringLiteral("include_subscribers"), includeSubscribers}};
    HttpRequestOptions options;
    // Sets a body limit for this request alone, since the reply covers the user's whole
    // subscription list and, when asked for, the subscribers too.
    options.maxBodyBytes = ReplyLimits::organizationWide;
    const HttpResponse response =
        co_await m_client->get(QStringLiteral("/users/me/subscriptions"), std::move(query), std::move(options));
    co_return SubscriptionsResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<ChannelByIdResponseDto> ChannelsApiClient::getChannelById(qint64 streamId)
{
    // The id is written in decimal, so stream 42 gives "/streams/42".
    QString path = QStringLiteral("/streams/") + QString::number(streamId);
    const HttpResponse response = co_await m_client->get(std::move(path));
    co_return ChannelByIdResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<ChannelMembersResponseDto> ChannelsApiClient::getChannelMembers(qint64 streamId)
{
    // Stream 42 gives "/streams/42/members".
    QString path = QStringLiteral("/streams/") + QString::number(streamId) + QStringLiteral("/members");
    const HttpResponse response = co_await m_client->get(std::move(path));
    co_return ChannelMembersResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<ResponseDto> ChannelsApiClient::updateSubscriptionSettings(QString subscriptionData)
{
    // The text has to be encoded by the caller already; it is sent as the value of a single form
    // field.
    HttpBody body = HttpBody::form({{QStringLiteral("subscription_data"), subscriptionData}});
    const HttpResponse response =
        co_await m_client->post(QStringLiteral("/users/me/subscriptions/properties"), std::move(body));
    // The temporary reader lives until the end of the full expression, long enough for the
    // envelope to be read from it.
    co_return ResponseDto::readEnvelope(JsonReader(response.jsonObject()));
}

QCoro::Task<CreateChannelResponseDto> ChannelsApiClient::createChannel(CreateChannelRequestDto request)
{
    // Form values are texts, so the subscriber ids are first written out as one list text.
    HttpBody::Fields fields{{QStringLiteral("name"), request.name},
                            {QStringLiteral("subscribers"), idListText(request.subscribers)}};
    // An unset description leaves the field out of the form, while a set but empty one is still
    // sent.
    if (request.description)
        fields.append({QStringLiteral("description"), *request.description});
    // Both flags are sent in either state, spelled as "true" or "false" because a form field has
    // no boolean type.
    fields.append({QStringLiteral("announce"), request.announce ? QStringLiteral("true") : QStringLiteral("false")});
    fields.append(
        {QStringLiteral("invite_only"), request.inviteOnly ? QStringLiteral("true") : QStringLiteral("false")});
    // The fields are moved into the body here, so further fields have to be appended before this
    // step.
    HttpBody body = HttpBody::form(std::move(fields));
    const HttpResponse response = co_await m_client->post(QStringLiteral("/channels/create"), std::move(body));
    co_return CreateChannelResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<TopicsResponseDto> ChannelsApiClient::getChannelTopics(qint64 streamId)
{
    // Here the id stands in the middle of the path: stream 42 gives "/users/me/42/topics".
    QString path = QStringLiteral("/users/me/") + QString::number(streamId) + QStringLiteral("/topics");
    const HttpResponse response = co_await m_client->get(std::move(path));
    co_return TopicsResponseDto::fromJson(response.jsonObject());
}

QCoro::Task<void> ChannelsApiClient::changeTopicVisibilityPolicy(qint64 streamId, QString topic,
                                                                 TopicVisibilityPolicy visibilityPolicy)
{
    // The request is described in full through the options because its values travel in the query
    // and no body is set.
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/user_topics");
    // The integer, not the member name an enum query value would carry.
    options.query.append({QStringLiteral("stream_id"), streamId});
    options.query.append({QStringLiteral("topic"), topic});
    // The enum's JSON form supplies the number, so the wire value is defined in one place and not
    // repeated here.
    options.query.append({QStringLiteral("visibility_policy"), qint64(enumToJson(visibilityPolicy).toInteger())});
    co_await m_client->send(std::move(options));
}
