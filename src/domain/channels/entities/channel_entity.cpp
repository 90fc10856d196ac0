/*
 * Makes copies of a channel with a new mute state, and builds filled-in sample channels for tests.
 */
#include "domain/channels/entities/channel_entity.h"

ChannelEntity ChannelEntity::copyWith(bool muted) const
{
    // Copying the whole object first carries the inherited subscription fields, topics and unread
    // ids along.
    ChannelEntity copy = *this;
    copy.isMuted = muted;
    return copy;
}

ChannelEntity ChannelEntity::fake(qint64 streamId, QString name, QString description, QString color,
                                  std::optional<QList<TopicEntity>> topics,
                                  std::optional<OrderedIdSet> unreadMessages, bool isMuted)
{
    ChannelEntity channel;
    channel.streamId = streamId;
    channel.name = std::move(name);
    channel.subscribers = QList<qint64>{};
    channel.description = std::move(description);
    channel.color = std::move(color);
    channel.isMuted = isMuted;
    // Leaving topics out gives three fake ones, while passing an empty list gives a channel
    // without topics.
    channel.topics = topics ? std::move(*topics)
                            : QList<TopicEntity>{TopicEntity::fake(0), TopicEntity::fake(1), TopicEntity::fake(2)};
    // The same rule holds here: left out means ids 1, 2 and 3, and an empty set means nothing
    // unread.
    channel.unreadMessages = unreadMessages ? std::move(*unreadMessages) : OrderedIdSet{1, 2, 3};
    return channel;
}
