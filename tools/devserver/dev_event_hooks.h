#pragma once

#include "devserver/dev_chat_store.h"

#include <QList>
#include <QPair>
#include <optional>
#include <QString>

class DevServer;

// Puts the events of a change made through the REST endpoints into the
// queues of the users who see it (shapes as the chat server sends them).
namespace devserver::event_hooks {

// The queue that sent it (its id and the sender's "local_id"), when it
// asked: that queue's event carries the local id as "local_message_id".
struct SentBy {
    QString queueId;
    QString localId;
};
void messageSent(DevServer& server, const ChatMessage& message, const std::optional<SentBy>& sentBy = std::nullopt);

// One edit: a content change of `messageId`, a move of `messageIds` (which
// holds `messageId`) to another topic and/or channel, or both. The messages
// are read from the store as they are after the edit.
struct MessageUpdate {
    qint64 editorId = 0;
    qint64 messageId = 0;
    QList<qint64> messageIds;
    bool isStream = false;
    qint64 origStreamId = 0;  // channel messages: where they were
    QString origTopic;
    std::optional<qint64> newStreamId;  // moved to another channel
    std::optional<QString> newTopic;    // moved to another topic
    QString propagateMode = QStringLiteral("change_one");
    // Content changes: the text before the edit, raw and rendered.
    std::optional<QPair<QString, QString>> origContent;

    bool isMove() const { return newStreamId || newTopic; }
};
void messageUpdated(DevServer& server, const MessageUpdate& update);
// Called before the message is removed.
void messageDeleted(DevServer& server, const ChatMessage& message);
void flagsChanged(DevServer& server, qint64 userId, const QString& op, const QString& flag, const QList<qint64>& ids);
void reactionChanged(DevServer& server, const ChatMessage& message, const Reaction& reaction, bool added);
// Typing in a direct or group chat (`recipientIds`: every participant,
// the sender too) or in a channel topic; the sender is not told.
void typing(DevServer& server, qint64 senderId, const QList<qint64>& recipientIds, const QString& op);
void typingInChannel(DevServer& server, qint64 senderId, qint64 streamId, const QString& topic, const QString& op);
// Told to every other user whose queue asks for presence.
void presenceChanged(DevServer& server, qint64 userId);
void subscriptionChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& property,
                         const QJsonValue& value);
// `userIds` joined (left) the channel: each of them gets "add" with the
// subscription ("remove" with its id and name); the channel's other members
// get "peer_add" ("peer_remove") naming them. Called after the membership
// changed.
void subscriptionsAdded(DevServer& server, qint64 streamId, const QList<qint64>& userIds);
void subscriptionsRemoved(DevServer& server, qint64 streamId, const QList<qint64>& userIds);
void userTopicChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& topic, int visibilityPolicy);

} // namespace devserver::event_hooks
