#pragma once

#include "domain/common/entities/response_entity.h"

#include <QList>
#include <QString>
#include <optional>

// The request and reply records of the channel reads, the subscription
// property change and channel creation.

struct ChannelByIdRequestEntity {
    qint64 streamId = 0;
};

struct ChannelMembersRequestEntity {
    qint64 streamId = 0;
};

// The header data of an open channel.
struct StreamEntity {
    qint64 streamId = 0;
    QString name;
    qint64 subscriberCount = 0;
    bool operator==(const StreamEntity&) const = default;
};

struct ChannelByIdResponseEntity : ResponseEntity {
    StreamEntity stream;
};

struct ChannelMembersResponseEntity : ResponseEntity {
    QList<qint64> subscribers;  // reply order
};

// The wish to mute (true) or unmute (false) one channel.
struct SubscriptionUpdateEntity {
    qint64 streamId = 0;
    bool isMuted = false;
};

struct UpdateSubscriptionRequestEntity {
    QList<SubscriptionUpdateEntity> updates;
};

struct UpdateSubscriptionResponseEntity : ResponseEntity {};

struct CreateChannelRequestEntity {
    QString name;
    std::optional<QString> description;
    QList<qint64> subscribers;
    bool announce = false;
    bool inviteOnly = false;
};

struct CreateChannelResponseEntity {
    qint64 id = 0;
};
