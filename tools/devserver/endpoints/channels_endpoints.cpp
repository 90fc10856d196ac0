#include "devserver/dev_organization.h"
#include "devserver/dev_router.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"

#include <QJsonDocument>
#include <algorithm>

namespace devserver {

namespace {

QList<qint64> channelMembers(Organization& organization, qint64 streamId)
{
    if (auto members = organization.chat.channelState.members(streamId))
        return *members;
    QList<qint64> all;
    for (const User& user : organization.users()) {
        if (user.isActive)
            all.append(user.id);
    }
    return all;
}

QJsonArray idArray(const QList<qint64>& ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return array;
}

// The channel of the "{stream_id}" path piece, or nothing after answering 400.
Channel* pathChannel(Exchange& exchange)
{
    bool ok = false;
    const qint64 id = exchange.request().pathParameters.value(QStringLiteral("stream_id")).toLongLong(&ok);
    Channel* channel = ok ? exchange.server().organization().chat.channel(id) : nullptr;
    if (!channel)
        chat_json::badRequest(exchange, QStringLiteral("Invalid channel ID"), QStringLiteral("BAD_REQUEST"));
    return channel;
}

void getSubscriptions(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const qint64 userId = *exchange->userId;
    const bool withSubscribers = chat_json::boolParam(*exchange, QStringLiteral("include_subscribers"), false);
    ChannelState& state = organization.chat.channelState;
    QJsonArray subscriptions;
    for (const Channel& channel : organization.chat.channels()) {
        const QList<qint64> members = channelMembers(organization, channel.id);
        if (!members.contains(userId))
            continue;
        const SubscriptionSettings& settings = state.settings(userId, channel.id);
        QJsonObject subscription{{QStringLiteral("stream_id"), channel.id},
                                 {QStringLiteral("name"), channel.name},
                                 {QStringLiteral("description"), channel.description},
                                 {QStringLiteral("rendered_description"), channel.description},
                                 {QStringLiteral("color"), settings.color},
                                 {QStringLiteral("is_muted"), settings.isMuted},
                                 {QStringLiteral("in_home_view"), !settings.isMuted},
                                 {QStringLiteral("pin_to_top"), false},
                                 {QStringLiteral("invite_only"), state.isInviteOnly(channel.id)}};
        if (withSubscribers)
            subscription.insert(QStringLiteral("subscribers"), idArray(members));
        subscriptions.append(subscription);
    }
    exchange->respond(Response::success({{QStringLiteral("subscriptions"), subscriptions}}));
}

void updateSubscriptionProperties(const ExchangePtr& exchange)
{
    const auto text = requireParam(*exchange, QStringLiteral("subscription_data"));
    if (!text)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray()) {
        chat_json::badRequest(*exchange, QStringLiteral("subscription_data is not a list"));
        return;
    }
    Organization& organization = exchange->server().organization();
    const qint64 userId = *exchange->userId;
    // Check every change before applying any, as the server does in one transaction.
    struct Change {
        qint64 streamId;
        QString property;
        QJsonValue value;
    };
    QList<Change> changes;
    for (const QJsonValue& element : document.array()) {
        const QJsonObject object = element.toObject();
        const qint64 streamId = qint64(object.value(QStringLiteral("stream_id")).toDouble(-1));
        const QString property = object.value(QStringLiteral("property")).toString();
        const QJsonValue value = object.value(QStringLiteral("value"));
        if (!organization.chat.channel(streamId) || !channelMembers(organization, streamId).contains(userId)) {
            chat_json::badRequest(*exchange, QStringLiteral("Not subscribed to channel ID %1").arg(streamId));
            return;
        }
        const bool isBoolProperty = property == QLatin1String("is_muted") || property == QLatin1String("in_home_view")
                                 || property == QLatin1String("pin_to_top");
        if (isBoolProperty ? !value.isBool()
                           : property != QLatin1String("color") || !value.isString()) {
            chat_json::badRequest(*exchange, QStringLiteral("Unknown subscription property: %1").arg(property));
            return;
        }
        changes.append({streamId, property, value});
    }
    for (const Change& change : changes) {
        SubscriptionSettings& settings = organization.chat.channelState.settings(userId, change.streamId);
        if (change.property == QLatin1String("is_muted"))
            settings.isMuted = change.value.toBool();
        else if (change.property == QLatin1String("in_home_view"))
            settings.isMuted = !change.value.toBool();
        else if (change.property == QLatin1String("color"))
            settings.color = change.value.toString();
    }
    exchange->respond(Response::success());
}

void getStream(const ExchangePtr& exchange)
{
    const Channel* channel = pathChannel(*exchange);
    if (!channel)
        return;
    Organization& organization = exchange->server().organization();
    const QJsonObject stream{
        {QStringLiteral("stream_id"), channel->id},
        {QStringLiteral("name"), channel->name},
        {QStringLiteral("description"), channel->description},
        {QStringLiteral("rendered_description"), channel->description},
        {QStringLiteral("invite_only"), organization.chat.channelState.isInviteOnly(channel->id)},
        {QStringLiteral("subscriber_count"), channelMembers(organization, channel->id).size()}};
    exchange->respond(Response::success({{QStringLiteral("stream"), stream}}));
}

void getStreamMembers(const ExchangePtr& exchange)
{
    const Channel* channel = pathChannel(*exchange);
    if (!channel)
        return;
    const QList<qint64> members = channelMembers(exchange->server().organization(), channel->id);
    exchange->respond(Response::success({{QStringLiteral("subscribers"), idArray(members)}}));
}

void createChannel(const ExchangePtr& exchange)
{
    const auto name = requireParam(*exchange, QStringLiteral("name"));
    if (!name)
        return;
    const auto subscribersText = requireParam(*exchange, QStringLiteral("subscribers"));
    if (!subscribersText)
        return;
    const auto subscribers = chat_json::idList(*subscribersText);
    if (!subscribers) {
        chat_json::badRequest(*exchange, QStringLiteral("subscribers is not a list"));
        return;
    }
    Organization& organization = exchange->server().organization();
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty()) {
        chat_json::badRequest(*exchange, QStringLiteral("Channel name can't be empty."));
        return;
    }
    for (const Channel& channel : organization.chat.channels()) {
        if (channel.name.compare(trimmed, Qt::CaseInsensitive) == 0) {
            chat_json::badRequest(*exchange, QStringLiteral("Channel '%1' already exists").arg(trimmed),
                                  QStringLiteral("CHANNEL_ALREADY_EXISTS"));
            return;
        }
    }
    for (qint64 id : *subscribers) {
        if (!organization.userById(id)) {
            chat_json::badRequest(*exchange, QStringLiteral("No such user"));
            return;
        }
    }
    const QString description = exchange->request().param(QStringLiteral("description")).value_or(QString());
    Channel& channel = organization.chat.addChannel(trimmed, description);
    QList<qint64> members = *subscribers;
    if (!members.contains(*exchange->userId))
        members.append(*exchange->userId);
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    ChannelState& state = organization.chat.channelState;
    state.setMembers(channel.id, members);
    state.setInviteOnly(channel.id, chat_json::boolParam(*exchange, QStringLiteral("invite_only"), false));
    exchange->respond(Response::success({{QStringLiteral("id"), channel.id}}));
}

void getTopics(const ExchangePtr& exchange)
{
    const Channel* channel = pathChannel(*exchange);
    if (!channel)
        return;
    // The newest message of each topic, newest topic first.
    QHash<QString, QPair<QString, qint64>> newest;  // lower-cased name -> (name, max id)
    for (const ChatMessage& message : exchange->server().organization().chat.messages()) {
        if (!message.isStream || message.streamId != channel->id)
            continue;
        const QString key = message.topic.toLower();
        auto found = newest.find(key);
        if (found == newest.end())
            newest.insert(key, {message.topic, message.id});
        else if (message.id > found->second)
            *found = {message.topic, message.id};
    }
    QList<QPair<QString, qint64>> topics = newest.values();
    std::sort(topics.begin(), topics.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QJsonArray list;
    for (const auto& [name, maxId] : topics)
        list.append(QJsonObject{{QStringLiteral("max_id"), maxId}, {QStringLiteral("name"), name}});
    exchange->respond(Response::success({{QStringLiteral("topics"), list}}));
}

void updateUserTopic(const ExchangePtr& exchange)
{
    const auto streamText = requireParam(*exchange, QStringLiteral("stream_id"));
    if (!streamText)
        return;
    const auto topic = requireParam(*exchange, QStringLiteral("topic"));
    if (!topic)
        return;
    const auto policyText = requireParam(*exchange, QStringLiteral("visibility_policy"));
    if (!policyText)
        return;
    bool streamOk = false;
    bool policyOk = false;
    const qint64 streamId = streamText->toLongLong(&streamOk);
    const int policy = policyText->toInt(&policyOk);
    Organization& organization = exchange->server().organization();
    if (!streamOk || !organization.chat.channel(streamId)) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid channel ID"));
        return;
    }
    if (!policyOk || policy < 0 || policy > 3) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid visibility_policy"));
        return;
    }
    if (topic->isEmpty()) {
        chat_json::badRequest(*exchange, QStringLiteral("Topic can't be empty"));
        return;
    }
    organization.chat.channelState.setVisibilityPolicy(*exchange->userId, streamId, *topic, policy);
    exchange->respond(Response::success());
}

} // namespace

void addChannelsEndpoints(Router& router)
{
    router.add("GET", QStringLiteral("/users/me/subscriptions"), Access::User, getSubscriptions);
    router.add("POST", QStringLiteral("/users/me/subscriptions/properties"), Access::User,
               updateSubscriptionProperties);
    router.add("GET", QStringLiteral("/streams/{stream_id}"), Access::User, getStream);
    router.add("GET", QStringLiteral("/streams/{stream_id}/members"), Access::User, getStreamMembers);
    router.add("POST", QStringLiteral("/channels/create"), Access::User, createChannel);
    router.add("GET", QStringLiteral("/users/me/{stream_id}/topics"), Access::User, getTopics);
    router.add("POST", QStringLiteral("/user_topics"), Access::User, updateUserTopic);
}

} // namespace devserver
