/*
 * Answers the channel requests of the API: listing and changing a user's subscriptions, reading a
 * channel with its members and topics, creating a channel and setting a topic's visibility policy.
 * Handlers read their parameters through helpers and return without a response of their own when a
 * helper gives nothing. Those that change data check the request first, then write to the
 * organization's chat store and its channelState, then send events, and respond last.
 * addChannelsEndpoints ties the handlers to their routes.
 */
#include "devserver/dev_organization.h"
#include "devserver/dev_router.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/channel_created_notice.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"
#include "devserver/endpoints/stream_json.h"
#include "devserver/dev_event_hooks.h"

#include <QJsonDocument>
#include <algorithm>

namespace devserver {

namespace {

QList<qint64> channelMembers(Organization& organization, qint64 streamId)
{
    return organization.chat.channelMembers(organization, streamId);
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
    // A piece that is not a number and a number without a channel both end as null, so callers see
    // one kind of failure and just return.
    Channel* channel = ok ? exchange.server().organization().chat.channel(id) : nullptr;
    if (!channel)
        chat_json::badRequest(exchange, QStringLiteral("Invalid channel ID"), QStringLiteral("BAD_REQUEST"));
    return channel;
}

void getSubscriptions(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const qint64 userId = *exchange->userId;
    // The parameter is JSON: true, false or the string "partial", with false when it is absent.
    const std::optional<QJsonValue> subscribersWanted = jsonParam(*exchange, QStringLiteral("include_subscribers"), false);
    if (!subscribersWanted)
        return;
    // toString() gives an empty string for a value that is not a string, so a number such as 1 is
    // refused here along with unknown words.
    if (!subscribersWanted->isBool() && subscribersWanted->toString() != QLatin1String("partial")) {
        chat_json::badRequest(*exchange, QStringLiteral("include_subscribers is not a boolean"));
        return;
    }
    // After the check above a string can only be "partial", so testing the type is enough.
    const auto subscribers = subscribersWanted->isString() ? stream_json::Subscribers::Partial
                           : subscribersWanted->toBool()   ? stream_json::Subscribers::All
                                                           : stream_json::Subscribers::None;
    QJsonArray subscriptions;
    // Computed once for the whole answer and lent to each subscription by pointer, rather than
    // once per channel.
    const stream_json::Activities activities = stream_json::activities(organization.chat);
    for (const Channel& channel : organization.chat.channels()) {
        // Only channels that have the user among their members are listed.
        if (channelMembers(organization, channel.id).contains(userId))
            subscriptions.append(stream_json::subscription(organization, channel, userId, subscribers, &activities));
    }
    exchange->respond(Response::success({{QStringLiteral("subscriptions"), subscriptions}}));
}

void updateSubscriptionProperties(const ExchangePtr& exchange)
{
    // Tests for presence first, so that a missing parameter and one with bad JSON are handled by
    // separate helpers.
    if (!requireParam(*exchange, QStringLiteral("subscription_data")))
        return;
    const std::optional<QJsonValue> data = jsonParam(*exchange, QStringLiteral("subscription_data"));
    if (!data)
        return;
    if (!data->isArray()) {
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
    // These take a boolean value; "color", the one other property accepted below, takes a string.
    static const QStringList boolProperties{QStringLiteral("is_muted"), QStringLiteral("in_home_view"),
                                            QStringLiteral("pin_to_top")};
    QList<Change> changes;
    for (const QJsonValue& element : data->toArray()) {
        const QJsonObject object = element.toObject();
        // A missing or non-numeric id becomes -1 and goes through the same lookup as any other id.
        const qint64 streamId = qint64(object.value(QStringLiteral("stream_id")).toDouble(-1));
        const QString property = object.value(QStringLiteral("property")).toString();
        const QJsonValue value = object.value(QStringLiteral("value"));
        // An unknown channel and one the user has not joined give the same answer. The channel is
        // looked up first, so membership is asked only for a channel that exists.
        if (!organization.chat.channel(streamId) || !channelMembers(organization, streamId).contains(userId)) {
            chat_json::badRequest(*exchange, QStringLiteral("Not subscribed to channel ID %1").arg(streamId));
            return;
        }
        if (!boolProperties.contains(property) && property != QLatin1String("color")) {
            chat_json::badRequest(*exchange, QStringLiteral("Unknown subscription property: %1").arg(property));
            return;
        }
        if (boolProperties.contains(property) ? !value.isBool() : !value.isString()) {
            chat_json::badRequest(*exchange, QStringLiteral("value is not a %1")
                                                 .arg(value.isBool() ? QStringLiteral("string") : QStringLiteral("boolean")));
            return;
        }
        // Keeps the property under the name the client used; translating the old name is left to
        // the second pass.
        changes.append({streamId, property, value});
    }
    // Nothing has been written up to here. From this point no change can be refused, so a list
    // with a bad third entry leaves the first two unapplied as well.
    for (const Change& change : changes) {
        SubscriptionSettings& settings = organization.chat.channelState.settings(userId, change.streamId);
        QString property = change.property;
        QJsonValue value = change.value;
        // "in_home_view" is the inverse of "is_muted", and only the latter is stored. For example,
        // in_home_view = false becomes is_muted = true; the events below are then in_home_view =
        // false followed by is_muted = true.
        if (property == QLatin1String("in_home_view")) {
            property = QStringLiteral("is_muted");
            value = !change.value.toBool();
        }
        if (property == QLatin1String("is_muted"))
            settings.isMuted = value.toBool();
        else if (property == QLatin1String("pin_to_top"))
            settings.pinToTop = value.toBool();
        else
            settings.color = value.toString();
        // The server still announces a mute under its old name first.
        if (property == QLatin1String("is_muted"))
            event_hooks::subscriptionChanged(exchange->server(), userId, change.streamId,
                                             QStringLiteral("in_home_view"), !value.toBool());
        // Uses the translated name and value, so a client that sent "in_home_view" still causes an
        // "is_muted" event.
        event_hooks::subscriptionChanged(exchange->server(), userId, change.streamId, property, value);
    }
    // Echoes the list as it was received, before any translation of names.
    exchange->respond(Response::success({{QStringLiteral("subscription_data"), *data}}));
}

void getStream(const ExchangePtr& exchange)
{
    const Channel* channel = pathChannel(*exchange);
    if (!channel)
        return;
    exchange->respond(Response::success(
        {{QStringLiteral("stream"), stream_json::stream(exchange->server().organization(), *channel)}}));
}

void getStreamMembers(const ExchangePtr& exchange)
{
    const Channel* channel = pathChannel(*exchange);
    if (!channel)
        return;
    // The id list comes from the chat store, the same source the subscription handlers use to
    // decide membership.
    const QList<qint64> members = channelMembers(exchange->server().organization(), channel->id);
    exchange->respond(Response::success({{QStringLiteral("subscribers"), idArray(members)}}));
}

void createChannel(const ExchangePtr& exchange)
{
    const auto name = requireParam(*exchange, QStringLiteral("name"));
    if (!name)
        return;
    if (!requireParam(*exchange, QStringLiteral("subscribers")))
        return;
    const auto subscribers = idListParam(*exchange, QStringLiteral("subscribers"));
    // Evaluated only when the subscriber list was read, so one failure does not lead to a second
    // helper call. The single test below then covers both values.
    const auto inviteOnly = subscribers ? boolParam(*exchange, QStringLiteral("invite_only"), false) : std::nullopt;
    if (!inviteOnly)
        return;
    Organization& organization = exchange->server().organization();
    // The trimmed name is the one checked, compared and stored, so a name of spaces alone counts
    // as empty.
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty()) {
        chat_json::badRequest(*exchange, QStringLiteral("Channel name can't be empty."));
        return;
    }
    for (const Channel& channel : organization.chat.channels()) {
        // Names are unique regardless of case: with a channel "General" present, " general " is
        // refused.
        if (channel.name.compare(trimmed, Qt::CaseInsensitive) == 0) {
            chat_json::badRequest(*exchange, QStringLiteral("Channel '%1' already exists").arg(trimmed),
                                  QStringLiteral("CHANNEL_ALREADY_EXISTS"));
            return;
        }
    }
    // The ids are checked before addChannel, so an unknown user does not leave a half-made channel
    // behind.
    for (qint64 id : *subscribers) {
        if (!organization.userById(id)) {
            chat_json::badRequest(*exchange, QStringLiteral("No such user"));
            return;
        }
    }
    const QString description = exchange->request().param(QStringLiteral("description")).value_or(QString());
    Channel& channel = organization.chat.addChannel(trimmed, description);
    channel.creatorId = *exchange->userId;
    // The creator always becomes a member, whether or not the request names them.
    QList<qint64> members = *subscribers;
    if (!members.contains(*exchange->userId))
        members.append(*exchange->userId);
    // std::unique drops only neighbouring duplicates, so the list must be sorted first. A request
    // for [7, 3, 7] by user 5 gives [3, 5, 7].
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    ChannelState& state = organization.chat.channelState;
    // Members and privacy are stored before the events go out, so code reading the channel in
    // response finds its final state.
    state.setMembers(channel.id, members);
    state.setInviteOnly(channel.id, *inviteOnly);
    // The subscription event precedes the notice, so members hear of the channel before its first
    // message.
    event_hooks::subscriptionsAdded(exchange->server(), channel.id, members);
    postChannelCreatedNotice(exchange->server(), channel, *exchange->userId, *inviteOnly);
    exchange->respond(Response::success({{QStringLiteral("id"), channel.id}}));
}

void getTopics(const ExchangePtr& exchange)
{
    const Channel* channel = pathChannel(*exchange);
    if (!channel)
        return;
    // The newest message of each spelling of a topic name, then of each
    // topic (names compared without case): lower-casing every message's
    // topic made a long history slow to answer.
    QHash<QString, qint64> newestBySpelling;
    for (const ChatMessage& message : exchange->server().organization().chat.messages()) {
        if (!message.isStream || message.streamId != channel->id)
            continue;
        // operator[] creates a missing entry as 0, which std::max then raises to the message id.
        // Taking the maximum also means the messages need not be in id order.
        qint64& newestId = newestBySpelling[message.topic];
        newestId = std::max(newestId, message.id);
    }
    QHash<QString, QPair<QString, qint64>> newest;  // lower-cased name -> (name, max id)
    // Merges spellings that differ only in case; the spelling with the newest message names the
    // topic. With "Lunch" in messages 4 and 9 and "lunch" in message 12, the first map holds Lunch
    // = 9 and lunch = 12, and the result is one topic "lunch" with max_id 12.
    for (auto spelling = newestBySpelling.cbegin(); spelling != newestBySpelling.cend(); ++spelling) {
        const QString key = spelling.key().toLower();
        auto found = newest.find(key);
        if (found == newest.end())
            newest.insert(key, {spelling.key(), spelling.value()});
        else if (spelling.value() > found->second)
            *found = {spelling.key(), spelling.value()};
    }
    QList<QPair<QString, qint64>> topics = newest.values();
    // A hash has no useful order, so the topics are sorted here, the one with the newest message
    // first.
    std::sort(topics.begin(), topics.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QJsonArray list;
    for (const auto& [name, maxId] : topics)
        list.append(QJsonObject{{QStringLiteral("max_id"), maxId}, {QStringLiteral("name"), name}});
    exchange->respond(Response::success({{QStringLiteral("topics"), list}}));
}

void updateUserTopic(const ExchangePtr& exchange)
{
    // Presence is tested apart from parsing because intParam is given a default of 0, which would
    // otherwise stand in for a missing id.
    if (!requireParam(*exchange, QStringLiteral("stream_id")))
        return;
    const auto streamId = intParam(*exchange, QStringLiteral("stream_id"), 0);
    // The topic is asked for only when the channel id was read, so a request with both wrong fails
    // on the id alone.
    const auto topic = streamId ? requireParam(*exchange, QStringLiteral("topic")) : std::nullopt;
    if (!topic || !requireParam(*exchange, QStringLiteral("visibility_policy")))
        return;
    const auto policy = intParam(*exchange, QStringLiteral("visibility_policy"), 0);
    if (!policy)
        return;
    Organization& organization = exchange->server().organization();
    if (!organization.chat.channel(*streamId)) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid channel ID"));
        return;
    }
    // 3 is the highest policy accepted; 4, for example, is answered with 400.
    if (*policy > 3) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid visibility_policy"));
        return;
    }
    // The policy is stored for this user, channel and topic before the event that announces it,
    // and both get the same values.
    organization.chat.channelState.setVisibilityPolicy(*exchange->userId, *streamId, *topic, int(*policy));
    event_hooks::userTopicChanged(exchange->server(), *exchange->userId, *streamId, *topic, int(*policy));
    exchange->respond(Response::success());
}

} // namespace

void addChannelsEndpoints(Router& router)
{
    // Several handlers dereference userId without testing it, so their routes need an access level
    // that guarantees a user.
    router.add("GET", QStringLiteral("/users/me/subscriptions"), Access::User, getSubscriptions);
    router.add("POST", QStringLiteral("/users/me/subscriptions/properties"), Access::User,
               updateSubscriptionProperties);
    router.add("GET", QStringLiteral("/streams/{stream_id}"), Access::User, getStream);
    router.add("GET", QStringLiteral("/streams/{stream_id}/members"), Access::User, getStreamMembers);
    router.add("POST", QStringLiteral("/channels/create"), Access::User, createChannel);
    router.add("GET", QStringLiteral("/users/me/{stream_id}/topics"), Access::User, getTopics);
    router.add("POST", QStringLiteral("/user_topics"), Access::User, updateUserTopic);
    // The accepted names are registered apart from the handlers. When a handler starts to read a
    // new parameter, add its name to the list of that method and path too.
    router.accepts("GET", QStringLiteral("/users/me/subscriptions"), {QStringLiteral("include_subscribers")});
    router.accepts("POST", QStringLiteral("/users/me/subscriptions/properties"), {QStringLiteral("subscription_data")});
    router.accepts("GET", QStringLiteral("/streams/{stream_id}"), {});
    router.accepts("GET", QStringLiteral("/streams/{stream_id}/members"), {});
    // Of these names createChannel itself reads name, description, subscribers and invite_only.
    router.accepts("POST", QStringLiteral("/channels/create"),
                   {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("subscribers"),
                    QStringLiteral("announce"), QStringLiteral("invite_only"), QStringLiteral("is_web_public"),
                    QStringLiteral("is_default_stream"), QStringLiteral("folder_id"), QStringLiteral("send_new_subscription_messages"),
                    QStringLiteral("topics_policy"), QStringLiteral("history_public_to_subscribers"),
                    QStringLiteral("message_retention_days"), QStringLiteral("can_add_subscribers_group"),
                    QStringLiteral("can_remove_subscribers_group"), QStringLiteral("can_administer_channel_group"),
                    QStringLiteral("can_send_message_group"), QStringLiteral("can_subscribe_group")});
    router.accepts("GET", QStringLiteral("/users/me/{stream_id}/topics"), {QStringLiteral("allow_empty_topic_name")});
    router.accepts("POST", QStringLiteral("/user_topics"),
                   {QStringLiteral("stream_id"), QStringLiteral("topic"), QStringLiteral("visibility_policy")});
}

} // namespace devserver
