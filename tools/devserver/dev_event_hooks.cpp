/*
 * Builds the JSON events that tell clients about a change and pushes them into the queues of the
 * users concerned. Message and reaction events go to everyone who may see the message, typing and
 * peer events to the participants or channel members, and flag, subscription and topic events to
 * one user. Where the shape depends on a queue's settings, a builder is passed and runs once per
 * receiving queue; otherwise a finished object is pushed. EventQueues adds the event id in both
 * cases, and the type when a builder is used.
 */
#include "devserver/dev_event_hooks.h"

#include "devserver/dev_event_queues.h"
#include "devserver/dev_server.h"
#include "devserver/dev_markdown.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/stream_json.h"

#include <QDateTime>
#include <algorithm>

namespace devserver::event_hooks {

namespace {

// Everyone who may see the message (channels are open to every user here).
QList<qint64> audience(DevServer& server, const ChatMessage& message)
{
    // Walks all accounts of the organization, so the cost grows with the number of users and not
    // with the size of the chat.
    QList<qint64> users;
    for (const User& user : server.organization().users()) {
        if (ChatStore::isVisibleTo(message, user.id))
            users << user.id;
    }
    return users;
}

// A user without an entry in the message's flags gets an empty array. The flags come from a set,
// so their order is not fixed.
QJsonArray flagsOf(const ChatMessage& message, qint64 userId)
{
    QJsonArray flags;
    for (const QString& flag : message.flags.value(userId))
        flags.append(flag);
    return flags;
}

} // namespace

// The message is rendered separately for each queue, since two clients of one user may differ in
// applyMarkdown. The builder captures by reference, which works because push() runs it before
// returning.
void messageSent(DevServer& server, const ChatMessage& message, const std::optional<SentBy>& sentBy)
{
    EventQueues& queues = EventQueues::of(server);
    for (qint64 user : audience(server, message)) {
        queues.push(user, QStringLiteral("message"), [&](const EventQueues::Queue& queue) {
            // The flags go beside the message, not inside it.
            QJsonObject event{{QStringLiteral("message"), chat_json::message(server.organization(), message, user,
                                                                             queue.applyMarkdown, false)},
                              {QStringLiteral("flags"), flagsOf(message, user)}};
            // Only the sending queue gets the local id. If the sender has queues A and B and sent
            // from A, A's event carries "local_message_id" while B's is an ordinary message event.
            if (sentBy && queue.id == sentBy->queueId && user == message.senderId)
                event.insert(QStringLiteral("local_message_id"), sentBy->localId);
            return event;
        });
    }
}

void messageUpdated(DevServer& server, const MessageUpdate& update)
{
    Organization& organization = server.organization();
    // The store must already hold the edited state, as the new text, the audience and the flags
    // below are all read from this message. If it is gone, no event is sent.
    const ChatMessage* message = organization.chat.message(update.messageId);
    if (!message)
        return;
    QList<qint64> ids = update.messageIds;
    // Callers may pass the ids in any order; clients get them ascending, so {12, 9, 10} is sent as
    // [9, 10, 12].
    std::sort(ids.begin(), ids.end());
    QJsonArray messageIds;
    for (qint64 id : ids)
        messageIds.append(id);
    // The fields that are the same for every receiver are built once; the loop at the end adds
    // each user's flags to a copy.
    QJsonObject shared{{QStringLiteral("type"), QStringLiteral("update_message")},
                       {QStringLiteral("user_id"), update.editorId},
                       {QStringLiteral("rendering_only"), false},
                       {QStringLiteral("message_id"), update.messageId},
                       {QStringLiteral("message_ids"), messageIds},
                       {QStringLiteral("edit_timestamp"), QDateTime::currentSecsSinceEpoch()}};
    // "stream_id" names the channel the messages were in before the edit, even when they moved;
    // the destination goes into "new_stream_id". A channel that cannot be found gives an empty
    // name.
    if (update.isStream) {
        const Channel* channel = organization.chat.channel(update.origStreamId);
        shared.insert(QStringLiteral("stream_id"), update.origStreamId);
        shared.insert(QStringLiteral("stream_name"), channel ? channel->name : QString());
    }
    // Which fields are present tells the client what happened. A move to another topic in the same
    // channel sends "propagate_mode", "orig_subject" and "subject" but no "new_stream_id"; a pure
    // content change sends none of these.
    if (update.isMove()) {
        shared.insert(QStringLiteral("propagate_mode"), update.propagateMode);
        shared.insert(QStringLiteral("orig_subject"), update.origTopic);
    }
    if (update.newTopic) {
        shared.insert(QStringLiteral("subject"), *update.newTopic);
        shared.insert(QStringLiteral("topic_links"), QJsonArray());
    }
    if (update.newStreamId)
        shared.insert(QStringLiteral("new_stream_id"), *update.newStreamId);
    // The old text comes from the update, because the store no longer has it, while the new text
    // is read from the message and rendered here. For a pure move the content fields are left out
    // altogether.
    if (update.origContent) {
        shared.insert(QStringLiteral("orig_content"), update.origContent->first);
        shared.insert(QStringLiteral("orig_rendered_content"), update.origContent->second);
        shared.insert(QStringLiteral("content"), message->raw);
        shared.insert(QStringLiteral("rendered_content"), renderMarkdown(message->raw, organization));
        // The trailing space counts: "/me waves" qualifies, "/meeting" does not.
        shared.insert(QStringLiteral("is_me_message"), message->raw.startsWith(QLatin1String("/me ")));
    }
    EventQueues& queues = EventQueues::of(server);
    // Audience and flags come from the message named by messageId alone, even when the update
    // moves several messages.
    for (qint64 user : audience(server, *message)) {
        QJsonObject event = shared;
        event.insert(QStringLiteral("flags"), flagsOf(*message, user));
        queues.push(user, event);
    }
}

// Reads the visibility, channel and topic from the message itself, so the reference has to stay
// valid until the last push.
void messageDeleted(DevServer& server, const ChatMessage& message)
{
    EventQueues& queues = EventQueues::of(server);
    for (qint64 user : audience(server, message)) {
        QJsonObject event{{QStringLiteral("type"), QStringLiteral("delete_message")},
                          {QStringLiteral("message_id"), message.id},
                          {QStringLiteral("message_ids"), QJsonArray{message.id}},
                          {QStringLiteral("message_type"),
                           message.isStream ? QStringLiteral("stream") : QStringLiteral("private")}};
        // A direct message has no channel or topic, so for it the event ends with the "private"
        // type.
        if (message.isStream) {
            event.insert(QStringLiteral("stream_id"), message.streamId);
            event.insert(QStringLiteral("topic"), message.topic);
        }
        queues.push(user, event);
    }
}

// Flags belong to one user, so only that user's queues are told. The operation is sent under both
// "op" and "operation", and "all" stays false because the affected ids are listed one by one.
void flagsChanged(DevServer& server, qint64 userId, const QString& op, const QString& flag, const QList<qint64>& ids)
{
    QJsonArray messages;
    for (qint64 id : ids)
        messages.append(id);
    EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("update_message_flags")},
                                                     {QStringLiteral("op"), op},
                                                     {QStringLiteral("operation"), op},
                                                     {QStringLiteral("flag"), flag},
                                                     {QStringLiteral("messages"), messages},
                                                     {QStringLiteral("all"), false}});
}

void reactionChanged(DevServer& server, const ChatMessage& message, const Reaction& reaction, bool added)
{
    EventQueues& queues = EventQueues::of(server);
    // Looked up once for all receivers. If the account is not found, the event still goes out with
    // the user id and an empty email and name.
    const User* reactor = server.organization().userById(reaction.userId);
    for (qint64 user : audience(server, message)) {
        queues.push(user, QJsonObject{{QStringLiteral("type"), QStringLiteral("reaction")},
                                      {QStringLiteral("op"), added ? QStringLiteral("add") : QStringLiteral("remove")},
                                      {QStringLiteral("user_id"), reaction.userId},
                                      {QStringLiteral("user"),
                                       QJsonObject{{QStringLiteral("user_id"), reaction.userId},
                                                   {QStringLiteral("email"), reactor ? reactor->email : QString()},
                                                   {QStringLiteral("full_name"), reactor ? reactor->fullName : QString()},
                                                   {QStringLiteral("is_mirror_dummy"), false}}},
                                      {QStringLiteral("message_id"), message.id},
                                      {QStringLiteral("emoji_name"), reaction.emojiName},
                                      {QStringLiteral("emoji_code"), reaction.emojiCode},
                                      {QStringLiteral("reaction_type"), reaction.reactionType}});
    }
}

// Shared by both kinds of typing event; a sender without an account keeps the id and gets an empty
// email.
static QJsonObject typingSender(Organization& organization, qint64 senderId)
{
    const User* sender = organization.userById(senderId);
    return {{QStringLiteral("user_id"), senderId}, {QStringLiteral("email"), sender ? sender->email : QString()}};
}

void typing(DevServer& server, qint64 senderId, const QList<qint64>& recipientIds, const QString& op)
{
    Organization& organization = server.organization();
    QJsonArray recipients;
    // The sender stays in this list although no event goes to them. With sender 5 and recipients
    // {5, 8}, the event names both 5 and 8, but only 8 receives it. Ids without an account are
    // left out of the list.
    for (qint64 id : recipientIds) {
        if (const User* user = organization.userById(id))
            recipients.append(QJsonObject{{QStringLiteral("user_id"), id}, {QStringLiteral("email"), user->email}});
    }
    const QJsonObject event{{QStringLiteral("type"), QStringLiteral("typing")},
                            {QStringLiteral("op"), op},
                            {QStringLiteral("message_type"), QStringLiteral("direct")},
                            {QStringLiteral("sender"), typingSender(organization, senderId)},
                            {QStringLiteral("recipients"), recipients}};
    for (qint64 id : recipientIds) {
        if (id != senderId)
            EventQueues::of(server).push(id, event);
    }
}

void typingInChannel(DevServer& server, qint64 senderId, qint64 streamId, const QString& topic, const QString& op)
{
    Organization& organization = server.organization();
    const QJsonObject event{{QStringLiteral("type"), QStringLiteral("typing")},
                            {QStringLiteral("op"), op},
                            {QStringLiteral("message_type"), QStringLiteral("stream")},
                            {QStringLiteral("sender"), typingSender(organization, senderId)},
                            {QStringLiteral("stream_id"), streamId},
                            {QStringLiteral("topic"), topic}};
    // For a channel without a member list of its own this reaches every active user.
    for (qint64 id : organization.chat.channelMembers(organization, streamId)) {
        if (id != senderId)
            EventQueues::of(server).push(id, event);
    }
}

void presenceChanged(DevServer& server, qint64 userId)
{
    Organization& organization = server.organization();
    const User* user = organization.userById(userId);
    if (!user)
        return;
    // A user who never reported presence gets a default profile here. The reference points into a
    // hash, so nothing in the loop may add another user's profile while it is in use.
    const UserProfile& profile = organization.chat.profile(userId);
    EventQueues& queues = EventQueues::of(server);
    for (const User& other : organization.users()) {
        if (other.id == userId)
            continue;
        // The shape is chosen per queue, so two clients of the same user can receive different
        // forms of one change.
        queues.push(other.id, QStringLiteral("presence"), [&](const EventQueues::Queue& queue) {
            // The simplified form is keyed by the user id as text: for user 7 it is {"presences":
            // {"7": ...}}, with no email or server time.
            if (queue.simplifiedPresenceEvents)
                return QJsonObject{{QStringLiteral("presences"),
                                    QJsonObject{{QString::number(userId), chat_json::modernPresence(profile)}}}};
            // The older form takes just the "website" entry out of the full presence object and
            // wraps it again under that name.
            QJsonObject website = chat_json::presence(profile).value(QStringLiteral("website")).toObject();
            // The server time is in seconds with a fraction: 1700000000250 ms becomes
            // 1700000000.25.
            return QJsonObject{{QStringLiteral("user_id"), userId},
                               {QStringLiteral("email"), user->email},
                               {QStringLiteral("server_timestamp"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0},
                               {QStringLiteral("presence"), QJsonObject{{QStringLiteral("website"), website}}}};
        });
    }
}

// One changed setting goes to its owner's queues only. The value is passed on as given, so a
// boolean stays a boolean and a string stays a string.
void subscriptionChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& property,
                         const QJsonValue& value)
{
    EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("subscription")},
                                                     {QStringLiteral("op"), QStringLiteral("update")},
                                                     {QStringLiteral("stream_id"), streamId},
                                                     {QStringLiteral("property"), property},
                                                     {QStringLiteral("value"), value}});
}

namespace {

QJsonArray idArray(const QList<qint64>& ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return array;
}

// The other members learn who joined or left.
void pushPeers(DevServer& server, qint64 streamId, const QList<qint64>& userIds, const QString& op)
{
    Organization& organization = server.organization();
    const QJsonObject peers{{QStringLiteral("type"), QStringLiteral("subscription")},
                            {QStringLiteral("op"), op},
                            {QStringLiteral("stream_ids"), QJsonArray{streamId}},
                            {QStringLiteral("user_ids"), idArray(userIds)}};
    // After a join the member list already contains the new users, so they are filtered out here;
    // they have had their own "add" event and need no "peer_add" about themselves.
    for (qint64 member : organization.chat.channelMembers(organization, streamId)) {
        if (!userIds.contains(member))
            EventQueues::of(server).push(member, peers);
    }
}

} // namespace

void subscriptionsAdded(DevServer& server, qint64 streamId, const QList<qint64>& userIds)
{
    Organization& organization = server.organization();
    const Channel* channel = organization.chat.channel(streamId);
    if (!channel)
        return;
    // Each user gets a separately built subscription, as it is made for that user's id. These
    // events go out before the peers are told.
    for (qint64 userId : userIds) {
        const QJsonObject subscription =
            stream_json::subscription(organization, *channel, userId, stream_json::Subscribers::All);
        EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("subscription")},
                                                         {QStringLiteral("op"), QStringLiteral("add")},
                                                         {QStringLiteral("subscriptions"), QJsonArray{subscription}}});
    }
    pushPeers(server, streamId, userIds, QStringLiteral("peer_add"));
}

void subscriptionsRemoved(DevServer& server, qint64 streamId, const QList<qint64>& userIds)
{
    Organization& organization = server.organization();
    // The channel must still exist when its members leave, since its name goes into the event;
    // otherwise nobody is told anything.
    const Channel* channel = organization.chat.channel(streamId);
    if (!channel)
        return;
    // Depends on the channel alone, so unlike the subscription of a join it is built once and
    // reused for every leaver.
    const QJsonObject ended{{QStringLiteral("stream_id"), streamId}, {QStringLiteral("name"), channel->name}};
    for (qint64 userId : userIds) {
        EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("subscription")},
                                                         {QStringLiteral("op"), QStringLiteral("remove")},
                                                         {QStringLiteral("subscriptions"), QJsonArray{ended}}});
    }
    pushPeers(server, streamId, userIds, QStringLiteral("peer_remove"));
}

// "last_updated" is the time of this push in whole seconds, not a time kept with the topic
// setting. The policy is sent as the number the caller gave.
void userTopicChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& topic, int visibilityPolicy)
{
    EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("user_topic")},
                                                     {QStringLiteral("stream_id"), streamId},
                                                     {QStringLiteral("topic_name"), topic},
                                                     {QStringLiteral("last_updated"), QDateTime::currentSecsSinceEpoch()},
                                                     {QStringLiteral("visibility_policy"), visibilityPolicy}});
}

} // namespace devserver::event_hooks
