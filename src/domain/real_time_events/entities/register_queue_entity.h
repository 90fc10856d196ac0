#pragma once

#include "domain/real_time_events/entities/unread_messages_entity.h"
#include "domain/real_time_events/entities/user_topic_entity.h"

#include <QList>
#include <QString>
#include <optional>

// A registered event queue and the organization values that came with it.
struct RegisterQueueEntity {
    QString queueId;
    qint64 lastEventId = -1;
    std::optional<QString> realmJitsiServerUrl;
    std::optional<qint64> maxStreamNameLength;
    std::optional<qint64> maxStreamDescriptionLength;
    std::optional<QList<UserTopicEntity>> userTopics;
    // The own user's id, sent when the registration fetched "realm_user".
    std::optional<qint64> userId;
    // The unread messages and the muted channels as of the registration;
    // absent when the server did not send them or sent them unreadable.
    std::optional<UnreadMessagesEntity> unreadMessages;
    std::optional<QList<qint64>> mutedStreamIds;
};
