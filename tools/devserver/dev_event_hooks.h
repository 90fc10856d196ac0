#pragma once

#include "devserver/dev_chat_store.h"

#include <QList>
#include <QString>

class DevServer;

// Puts the events of a change made through the REST endpoints into the
// queues of the users who see it (shapes as the chat server sends them).
namespace devserver::event_hooks {

void messageSent(DevServer& server, const ChatMessage& message);
void messageEdited(DevServer& server, const ChatMessage& message, const QString& renderedContent);
// Called before the message is removed.
void messageDeleted(DevServer& server, const ChatMessage& message);
void flagsChanged(DevServer& server, qint64 userId, const QString& op, const QString& flag, const QList<qint64>& ids);
void reactionChanged(DevServer& server, const ChatMessage& message, const Reaction& reaction, bool added);
// For the typing, subscription and topic endpoints.
void typing(DevServer& server, qint64 senderId, const QList<qint64>& recipientIds, const QString& op);
void subscriptionChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& property,
                         const QJsonValue& value);
void userTopicChanged(DevServer& server, qint64 userId, qint64 streamId, const QString& topic, int visibilityPolicy);

} // namespace devserver::event_hooks
