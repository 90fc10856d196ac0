#include "devserver/dev_event_hooks.h"

#include "devserver/dev_event_queues.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"

#include <QDateTime>

namespace devserver::event_hooks {

namespace {

// Everyone who may see the message (channels are open to every user here).
QList<qint64> audience(DevServer& server, const ChatMessage& message)
{
    QList<qint64> users;
    for (const User& user : server.organization().users()) {
        if (ChatStore::isVisibleTo(message, user.id))
            users << user.id;
    }
    return users;
}

QJsonArray flagsOf(const ChatMessage& message, qint64 userId)
{
    QJsonArray flags;
    for (const QString& flag : message.flags.value(userId))
        flags.append(flag);
    return flags;
}

} // namespace

void messageSent(DevServer& server, const ChatMessage& message)
{
    EventQueues& queues = EventQueues::of(server);
    for (qint64 user : audience(server, message)) {
        queues.push(user, QStringLiteral("message"), [&](const EventQueues::Queue& queue) {
            return QJsonObject{
                {QStringLiteral("message"), chat_json::message(server.organization(), message, user, queue.applyMarkdown)},
                {QStringLiteral("flags"), flagsOf(message, user)}};
        });
    }
}

void messageEdited(DevServer& server, const ChatMessage& message, const QString& renderedContent)
{
    EventQueues& queues = EventQueues::of(server);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (qint64 user : audience(server, message)) {
        QJsonObject event{{QStringLiteral("type"), QStringLiteral("update_message")},
                          {QStringLiteral("user_id"), message.senderId},
                          {QStringLiteral("message_id"), message.id},
                          {QStringLiteral("message_ids"), QJsonArray{message.id}},
                          {QStringLiteral("flags"), flagsOf(message, user)},
                          {QStringLiteral("edit_timestamp"), now},
                          {QStringLiteral("rendering_only"), false},
                          {QStringLiteral("content"), message.raw},
                          {QStringLiteral("rendered_content"), renderedContent},
                          {QStringLiteral("is_me_message"), false}};
        if (message.isStream) {
            event.insert(QStringLiteral("stream_id"), message.streamId);
            event.insert(QStringLiteral("orig_subject"), message.topic);
        }
        queues.push(user, event);
    }
}

void messageDeleted(DevServer& server, const ChatMessage& message)
{
    EventQueues& queues = EventQueues::of(server);
    for (qint64 user : audience(server, message)) {
        QJsonObject event{{QStringLiteral("type"), QStringLiteral("delete_message")},
                          {QStringLiteral("message_id"), message.id},
                          {QStringLiteral("message_ids"), QJsonArray{message.id}},
                          {QStringLiteral("message_type"),
                           message.isStream ? QStringLiteral("stream") : QStringLiteral("private")}};
        if (message.isStream) {
            event.insert(QStringLiteral("stream_id"), message.streamId);
            event.insert(QStringLiteral("topic"), message.topic);
        }
        queues.push(user, event);
    }
}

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
    const User* reactor = server.organization().userById(reaction.userId);
    for (qint64 user : audience(server, message)) {
        queues.push(user, QJsonObject{{QStringLiteral("type"), QStringLiteral("reaction")},
                                      {QStringLiteral("op"), added ? QStringLiteral("add") : QStringLiteral("remove")},
                                      {QStringLiteral("user_id"), reaction.userId},
                                      {QStringLiteral("user"),
                                       QJsonObject{{QStringLiteral("user_id"), reaction.userId},
                                                   {QStringLiteral("email"), reactor ? reactor->email : QString()},
                                                   {QStringLiteral("full_name"), reactor ? reactor->fullName : QString()}}},
                                      {QStringLiteral("message_id"), message.id},
                                      {QStringLiteral("emoji_name"), reaction.emojiName},
                                      {QStringLiteral("emoji_code"), reaction.emojiCode},
                                      {QStringLiteral("reaction_type"), reaction.reactionType}});
    }
}

void typing(DevServer& server, qint64 senderId, const QList<qint64>& recipientIds, const QString& op)
{
    Organization& organization = server.organization();
    const User* sender = organization.userById(senderId);
    QJsonArray recipients;
    for (qint64 id : recipientIds) {
        if (const User* user = organization.userById(id))
            recipients.append(QJsonObject{{QStringLiteral("user_id"), id}, {QStringLiteral("email"), user->email}});
    }
    const QJsonObject event{{QStringLiteral("type"), QStringLiteral("typing")},
                            {QStringLiteral("op"), op},
                            {QStringLiteral("message_type"), QStringLiteral("direct")},
                            {QStringLiteral("sender"), QJsonObject{{QStringLiteral("user_id"), senderId},
                                                                   {QStringLiteral("email"), sender ? sender->email : QString()}}},
                            {QStringLiteral("recipients"), recipients}};
    for (qint64 id : recipientIds) {
        if (id != senderId)
            EventQueues::of(server).push(id, event);
    }
}

void subscriptionChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& property,
                         const QJsonValue& value)
{
    EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("subscription")},
                                                     {QStringLiteral("op"), QStringLiteral("update")},
                                                     {QStringLiteral("stream_id"), streamId},
                                                     {QStringLiteral("property"), property},
                                                     {QStringLiteral("value"), value}});
}

void userTopicChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& topic, int visibilityPolicy)
{
    EventQueues::of(server).push(userId, QJsonObject{{QStringLiteral("type"), QStringLiteral("user_topic")},
                                                     {QStringLiteral("stream_id"), streamId},
                                                     {QStringLiteral("topic_name"), topic},
                                                     {QStringLiteral("last_updated"), QDateTime::currentSecsSinceEpoch()},
                                                     {QStringLiteral("visibility_policy"), visibilityPolicy}});
}

} // namespace devserver::event_hooks
