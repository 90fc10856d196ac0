#pragma once

#include "core/utils/ordered_id_set.h"
#include "domain/channels/entities/subscription_entity.h"
#include "domain/channels/entities/topic_entity.h"

// A subscribed channel with its topics and unread messages: the channel
// record of the channels state holder.
struct ChannelEntity : SubscriptionEntity {
    QList<TopicEntity> topics;
    OrderedIdSet unreadMessages;

    // Every other field kept.
    ChannelEntity copyWith(bool isMuted) const;

    static ChannelEntity fake(qint64 streamId = -1, QString name = QStringLiteral("General"),
                              QString description = QStringLiteral("This is a fake channel for testing"),
                              QString color = QStringLiteral("#53B175"),
                              std::optional<QList<TopicEntity>> topics = std::nullopt,
                              std::optional<OrderedIdSet> unreadMessages = std::nullopt, bool isMuted = false);

    // Topics compare by name, element by element.
    bool operator==(const ChannelEntity&) const = default;
};
