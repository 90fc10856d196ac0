/*
 * Builds the JSON object of initial state that a registration reply carries for one user.
 * registerState starts with the version fields, then asks for each event type whether the caller
 * wants it and lets a helper insert that type's keys into the same object. The helpers read the
 * organization's chat store afresh on each call and keep nothing, so the reply reflects the store
 * at that moment. Messages and channels are filtered by what the user may see before anything
 * about them is written.
 */
#include "devserver/endpoints/register_state.h"

#include "devserver/dev_event_queues.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/stream_json.h"
#include "devserver/server_version.h"

#include <QDateTime>
#include <QMap>
#include <algorithm>

namespace devserver {

namespace {

// Takes the list by value, so sorting it leaves the caller's list as it was. Ids come out
// ascending whatever order they were collected in: 9, 4, 7 becomes [4,7,9].
QJsonArray idArray(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return array;
}

// Unread messages grouped as the server groups them: direct chats by the
// other user, channel topics, group chats by their members, and mentions.
QJsonObject unreadMessages(Organization& organization, qint64 userId)
{
    // QMap iterates in key order, so the groups appear in the reply sorted by user, by channel and
    // topic, or by member string, not by message order.
    QMap<qint64, QList<qint64>> direct;
    QMap<QPair<qint64, QString>, QList<qint64>> topics;
    QMap<QString, QList<qint64>> groups;
    QList<qint64> mentions;
    qsizetype count = 0;
    for (const ChatMessage& message : organization.chat.messages()) {
        // A user with no entry in the message's flags gets an empty set here, so such a message
        // counts as unread.
        const QSet<QString> flags = message.flags.value(userId);
        if (!ChatStore::isVisibleTo(message, userId) || flags.contains(QStringLiteral("read")))
            continue;
        // Counted once per message, before grouping. A mentioned message is listed both under
        // mentions and under its conversation, so adding up the list lengths can exceed this
        // count.
        ++count;
        if (flags.contains(QStringLiteral("mentioned")))
            mentions << message.id;
        if (message.isStream) {
            topics[{message.streamId, message.topic}] << message.id;
        } else if (message.participants.size() <= 2) {
            // The key is the other user from this user's point of view. For a received message
            // that is the sender. For the user's own message the comparison serves as an index:
            // with participants [5, 9], user 5 gives true, index 1, user 9; user 9 gives false,
            // index 0, user 5. Both directions of a chat thus land under one key.
            direct[message.senderId == userId ? message.participants.value(message.participants.first() == userId)
                                              : message.senderId]
                << message.id;
        } else {
            // The key is the ids joined in the order the message holds them, such as "5,9,12".
            // Messages of one group share an entry only if their participant lists have the same
            // order.
            QStringList members;
            for (qint64 id : message.participants)
                members << QString::number(id);
            groups[members.join(QLatin1Char(','))] << message.id;
        }
    }
    QJsonArray pms;
    for (auto it = direct.cbegin(); it != direct.cend(); ++it)
        pms.append(QJsonObject{{QStringLiteral("other_user_id"), it.key()},
                               {QStringLiteral("sender_id"), it.key()},
                               {QStringLiteral("unread_message_ids"), idArray(it.value())}});
    QJsonArray streams;
    for (auto it = topics.cbegin(); it != topics.cend(); ++it)
        streams.append(QJsonObject{{QStringLiteral("stream_id"), it.key().first},
                                   {QStringLiteral("topic"), it.key().second},
                                   {QStringLiteral("unread_message_ids"), idArray(it.value())}});
    QJsonArray huddles;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        huddles.append(QJsonObject{{QStringLiteral("user_ids_string"), it.key()},
                                   {QStringLiteral("unread_message_ids"), idArray(it.value())}});
    return {{QStringLiteral("count"), count},
            {QStringLiteral("pms"), pms},
            {QStringLiteral("streams"), streams},
            {QStringLiteral("huddles"), huddles},
            {QStringLiteral("mentions"), idArray(mentions)},
            {QStringLiteral("old_unreads_missing"), false}};
}

// Sorts each channel into subscribed or never subscribed by whether the user is among its members
// now. An invite-only channel the user is not in is left out of the reply altogether, so its
// existence does not show.
void addSubscriptions(QJsonObject& state, Organization& organization, qint64 userId, bool withSubscribers)
{
    QJsonArray subscribed;
    QJsonArray neverSubscribed;
    const auto subscribers = withSubscribers ? stream_json::Subscribers::All : stream_json::Subscribers::None;
    // Computed once before the loop and passed by pointer to each channel's JSON, instead of being
    // worked out again per channel.
    const stream_json::Activities activities = stream_json::activities(organization.chat);
    for (const Channel& channel : organization.chat.channels()) {
        const QList<qint64> members = organization.chat.channelMembers(organization, channel.id);
        if (members.contains(userId)) {
            subscribed.append(stream_json::subscription(organization, channel, userId, subscribers, &activities));
        } else if (!organization.chat.channelState.isInviteOnly(channel.id)) {
            QJsonObject stream = stream_json::stream(organization, channel, &activities);
            // For subscribed channels the enum chosen above decides about the subscriber list;
            // here the list is inserted by hand, because the stream JSON is built without that
            // choice.
            if (withSubscribers)
                stream.insert(QStringLiteral("subscribers"), idArray(members));
            neverSubscribed.append(stream);
        }
    }
    state.insert(QStringLiteral("subscriptions"), subscribed);
    // Always empty: a channel the user has left is not told apart from one never joined, and both
    // go to never_subscribed. The key is still sent, so a client finds all three lists.
    state.insert(QStringLiteral("unsubscribed"), QJsonArray());
    state.insert(QStringLiteral("never_subscribed"), neverSubscribed);
}

void addPresences(QJsonObject& state, Organization& organization, const RegisterOptions& options)
{
    QJsonObject presences;
    for (const User& user : organization.users()) {
        // An empty status means there is no presence to report, so the user gets no entry at all
        // rather than a blank one.
        const UserProfile& profile = organization.chat.profile(user.id);
        if (profile.presenceStatus.isEmpty())
            continue;
        // slim_presence asks for the modern format, keyed by user id.
        if (options.slimPresence)
            presences.insert(QString::number(user.id), chat_json::modernPresence(profile));
        else
            presences.insert(user.email, chat_json::presence(profile));
    }
    state.insert(QStringLiteral("presences"), presences);
    // Seconds with a fraction, not milliseconds: 1500 ms is sent as 1.5. Dividing as double keeps
    // the part below a second.
    state.insert(QStringLiteral("server_timestamp"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    state.insert(QStringLiteral("presence_last_update_id"), organization.chat.lastPresenceUpdateId());
}

void addUserTopics(QJsonObject& state, Organization& organization, qint64 userId)
{
    QJsonArray topics;
    for (const ChannelState::UserTopic& topic : organization.chat.channelState.userTopics(userId)) {
        topics.append(QJsonObject{{QStringLiteral("stream_id"), topic.streamId},
                                  {QStringLiteral("topic_name"), topic.topic},
                                  {QStringLiteral("last_updated"), topic.lastUpdated},
                                  {QStringLiteral("visibility_policy"), topic.policy}});
    }
    state.insert(QStringLiteral("user_topics"), topics);
}

void addRealm(QJsonObject& state, DevServer& server)
{
    const EventQueues& queues = EventQueues::of(server);
    state.insert(QStringLiteral("realm_name"), server.organization().realmName);
    state.insert(QStringLiteral("realm_description"), server.organization().realmDescription);
    // These settings are optional. An unset one leaves its key out of the reply, so the client
    // sees it as absent rather than as empty or zero.
    if (queues.jitsiServerUrl) {
        // A path is a page of this server.
        const QString jitsi = queues.jitsiServerUrl->startsWith(QLatin1Char('/')) ? server.url() + *queues.jitsiServerUrl
                                                                                  : *queues.jitsiServerUrl;
        state.insert(QStringLiteral("realm_jitsi_server_url"), jitsi);
        state.insert(QStringLiteral("jitsi_server_url"), jitsi);
    }
    if (queues.maxStreamNameLength)
        state.insert(QStringLiteral("max_stream_name_length"), *queues.maxStreamNameLength);
    if (queues.maxStreamDescriptionLength)
        state.insert(QStringLiteral("max_stream_description_length"), *queues.maxStreamDescriptionLength);
}

} // namespace

QJsonObject registerState(DevServer& server, qint64 userId, const RegisterOptions& options)
{
    Organization& organization = server.organization();
    // An empty type list means everything, so the check for emptiness must come first; contains
    // alone would then refuse each type.
    const auto wants = [&](const char* type) {
        return options.stateTypes.isEmpty() || options.stateTypes.contains(QLatin1String(type));
    };
    QJsonObject state{{QStringLiteral("zulip_feature_level"), zulipFeatureLevel},
                      {QStringLiteral("zulip_version"), QString::fromLatin1(zulipVersion)},
                      {QStringLiteral("zulip_merge_base"), QString::fromLatin1(zulipMergeBase)},
                      {QStringLiteral("event_queue_longpoll_timeout_seconds"), 90}};
    if (wants("message")) {
        // Stays -1 when the user can see no message. Only visible messages count, so the highest
        // id in the store may be larger than the one reported.
        qint64 maxId = -1;
        for (const ChatMessage& message : organization.chat.messages()) {
            if (ChatStore::isVisibleTo(message, userId))
                maxId = std::max(maxId, message.id);
        }
        state.insert(QStringLiteral("max_message_id"), maxId);
    }
    // Needs both types, since the unread lists are kept current from new messages and from flag
    // changes together. Asking for "message" alone gives max_message_id without them.
    if (wants("message") && wants("update_message_flags"))
        state.insert(QStringLiteral("unread_msgs"), unreadMessages(organization, userId));
    if (wants("subscription"))
        addSubscriptions(state, organization, userId, options.includeSubscribers);
    if (wants("presence"))
        addPresences(state, organization, options);
    if (wants("user_topic"))
        addUserTopics(state, organization, userId);
    if (wants("realm"))
        addRealm(state, server);
    if (wants("realm_user"))
        state.insert(QStringLiteral("user_id"), userId);
    return state;
}

} // namespace devserver
