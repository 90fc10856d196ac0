/*
 * Turns a subscription into a channel and builds placeholder subscriptions.
 */
#include "domain/channels/entities/subscription_entity.h"

#include "domain/channels/entities/channel_entity.h"

ChannelEntity SubscriptionEntity::toChannelEntity() const
{
    ChannelEntity channel;
    // Assigning through the base reference copies the subscription part alone, so whatever
    // ChannelEntity adds keeps its defaults.
    static_cast<SubscriptionEntity&>(channel) = *this;
    return channel;
}

SubscriptionEntity SubscriptionEntity::fake(qint64 streamId, QString name, std::optional<QList<qint64>> subscribers,
                                            QString description, QString color, bool isMuted)
{
    // An absent subscriber list becomes 1, 2, 3, while a present but empty list stays empty.
    return SubscriptionEntity{streamId,
                              std::move(name),
                              subscribers ? std::move(subscribers) : QList<qint64>{1, 2, 3},
                              std::move(description),
                              std::move(color),
                              isMuted};
}
