/*
 * Turns the organization's channels into the JSON objects for a channel and for a user's
 * subscription to it. A subscription is built on top of the channel object, so a key added to the
 * channel appears in both. Two values, the first message and the recent activity, come from the
 * message history: a caller with many channels gathers them once with activities() and passes the
 * result in, while a caller with one channel passes nothing and the history is scanned for it.
 * Nothing is cached between calls, so a gathered map is only as fresh as the moment it was made.
 */
#include "devserver/endpoints/stream_json.h"

#include "devserver/dev_markdown.h"
#include "devserver/dev_organization.h"

#include <QJsonArray>
#include <QDateTime>
#include <algorithm>

namespace devserver::stream_json {

namespace {

// The system groups the permissions name (group ids of the organization).
constexpr int everyoneGroup = 1;
constexpr int administratorsGroup = 2;
constexpr int nobodyGroup = 3;

// One week, 604800 seconds: a channel whose newest message is older than this is reported as not
// recently active.
constexpr qint64 recentSeconds = 7 * 24 * 3600;

QJsonArray idArray(const QList<qint64>& ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return array;
}

} // namespace

// An empty description skips the renderer and gives an empty string.
QString renderedDescription(Organization& organization, const QString& description)
{
    return description.isEmpty() ? QString() : renderMarkdown(description, organization);
}

namespace {

// Folds one message into the running result, in whatever order the messages come. The negative
// start value has to be tested apart, since no real id would be smaller than -1: ids 12, 7, 9 give
// 12, then 7, then 7 again.
void count(Activity& activity, const ChatMessage& message)
{
    if (activity.firstMessageId < 0 || message.id < activity.firstMessageId)
        activity.firstMessageId = message.id;
    activity.newestTimestamp = std::max(activity.newestTimestamp, message.timestamp);
}

// Reads the whole history for a single channel, which is why lists of channels should go through
// activities() instead.
Activity activityOf(ChatStore& chat, qint64 channelId)
{
    Activity activity;
    for (const ChatMessage& message : chat.messages()) {
        if (message.isStream && message.streamId == channelId)
            count(activity, message);
    }
    return activity;
}

} // namespace

// The lookup with [] creates a fresh Activity at a channel's first message, so channels without
// messages get no entry in the result.
Activities activities(ChatStore& chat)
{
    Activities found;
    for (const ChatMessage& message : chat.messages()) {
        if (message.isStream)
            count(found[message.streamId], message);
    }
    return found;
}

QJsonObject stream(Organization& organization, const Channel& channel, const Activities* known)
{
    ChatStore& chat = organization.chat;
    const QList<qint64> members = chat.channelMembers(organization, channel.id);
    // A channel absent from the known map yields a default Activity, the same outcome as a scan
    // that finds no message.
    const Activity activity = known ? known->value(channel.id) : activityOf(chat, channel.id);
    // The -1 marker must not reach the client; a channel without messages sends null.
    const QJsonValue firstMessageId = activity.firstMessageId < 0 ? QJsonValue() : QJsonValue(activity.firstMessageId);
    const qint64 newest = activity.newestTimestamp;
    const bool inviteOnly = chat.channelState.isInviteOnly(channel.id);
    // Without messages the newest timestamp stays 0, which lies far before the one-week limit, so
    // is_recently_active comes out false. The permission values are group ids; who may subscribe
    // depends on privacy: administrators for an invite-only channel, everyone otherwise.
    return {
        {QStringLiteral("stream_id"), channel.id},
        {QStringLiteral("name"), channel.name},
        {QStringLiteral("is_archived"), false},
        {QStringLiteral("description"), channel.description},
        {QStringLiteral("date_created"), channel.dateCreated},
        {QStringLiteral("creator_id"), channel.creatorId ? QJsonValue(*channel.creatorId) : QJsonValue()},
        {QStringLiteral("invite_only"), inviteOnly},
        {QStringLiteral("rendered_description"), renderedDescription(organization, channel.description)},
        {QStringLiteral("is_web_public"), false},
        {QStringLiteral("stream_post_policy"), 1},
        {QStringLiteral("message_retention_days"), QJsonValue()},
        {QStringLiteral("history_public_to_subscribers"), true},
        {QStringLiteral("topics_policy"), QStringLiteral("inherit")},
        {QStringLiteral("first_message_id"), firstMessageId},
        {QStringLiteral("folder_id"), QJsonValue()},
        {QStringLiteral("is_recently_active"), newest > QDateTime::currentSecsSinceEpoch() - recentSeconds},
        {QStringLiteral("is_announcement_only"), false},
        {QStringLiteral("can_add_subscribers_group"), administratorsGroup},
        {QStringLiteral("can_remove_subscribers_group"), administratorsGroup},
        {QStringLiteral("can_administer_channel_group"), administratorsGroup},
        {QStringLiteral("can_delete_any_message_group"), administratorsGroup},
        {QStringLiteral("can_delete_own_message_group"), everyoneGroup},
        {QStringLiteral("can_move_messages_out_of_channel_group"), nobodyGroup},
        {QStringLiteral("can_move_messages_within_channel_group"), everyoneGroup},
        {QStringLiteral("can_send_message_group"), everyoneGroup},
        {QStringLiteral("can_subscribe_group"), inviteOnly ? administratorsGroup : everyoneGroup},
        {QStringLiteral("can_resolve_topics_group"), everyoneGroup},
        {QStringLiteral("stream_weekly_traffic"), QJsonValue()},
        {QStringLiteral("subscriber_count"), members.size()},
    };
}

// Takes the channel object and adds the user's own settings to it. The member list is included
// only on request, since it can be long.
QJsonObject subscription(Organization& organization, const Channel& channel, qint64 userId, Subscribers subscribers,
                         const Activities* known)
{
    const SubscriptionSettings& settings = organization.chat.channelState.settings(userId, channel.id);
    QJsonObject json = stream(organization, channel, known);
    json.insert(QStringLiteral("color"), settings.color);
    json.insert(QStringLiteral("is_muted"), settings.isMuted);
    // The same setting under two keys with opposite sense; both must come from isMuted or they
    // could contradict each other.
    json.insert(QStringLiteral("in_home_view"), !settings.isMuted);
    json.insert(QStringLiteral("pin_to_top"), settings.pinToTop);
    // Null rather than false: it leaves the choice to the user's general notification settings
    // instead of switching the channel's notifications off.
    json.insert(QStringLiteral("desktop_notifications"), QJsonValue());
    json.insert(QStringLiteral("audible_notifications"), QJsonValue());
    json.insert(QStringLiteral("push_notifications"), QJsonValue());
    json.insert(QStringLiteral("email_notifications"), QJsonValue());
    json.insert(QStringLiteral("wildcard_mentions_notify"), QJsonValue());
    const QList<qint64> members = organization.chat.channelMembers(organization, channel.id);
    // Both forms carry the same full member list and differ only in the key; with None neither key
    // is present.
    if (subscribers == Subscribers::All)
        json.insert(QStringLiteral("subscribers"), idArray(members));
    else if (subscribers == Subscribers::Partial)
        json.insert(QStringLiteral("partial_subscribers"), idArray(members));
    return json;
}

} // namespace devserver::stream_json
