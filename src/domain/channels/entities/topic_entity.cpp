/*
 * Builds topics for three cases: opened by name, shown as a loading placeholder, or copied from an
 * existing topic with some fields replaced.
 */
#include "domain/channels/entities/topic_entity.h"

TopicEntity TopicEntity::newTopic(const QString& name)
{
    TopicEntity topic;
    topic.topicName = name;
    return topic;
}

TopicEntity TopicEntity::fake(int index)
{
    TopicEntity topic;
    // Widening before the addition keeps the sum in 64 bits; index 0 gives 100, index 2 gives 300.
    topic.maxId = (qint64(index) + 1) * 100;
    topic.topicName = QStringLiteral("Topic ") + QString::number(index);
    topic.unreadMessages = OrderedIdSet{1, 2};
    return topic;
}

TopicEntity TopicEntity::copyWith(std::optional<QString> lastMessagePreview,
                                  std::optional<QString> lastMessageSenderName, std::optional<qint64> maxId,
                                  std::optional<OrderedIdSet> unreadMessages,
                                  std::optional<TopicVisibilityPolicy> visibilityPolicy) const
{
    TopicEntity copy = *this;
    // A present argument overwrites even when its content is empty: an empty text clears the
    // preview, nullopt keeps it.
    if (lastMessagePreview)
        copy.lastMessagePreview = std::move(*lastMessagePreview);
    if (lastMessageSenderName)
        copy.lastMessageSenderName = std::move(*lastMessageSenderName);
    if (maxId)
        copy.maxId = *maxId;
    if (unreadMessages)
        copy.unreadMessages = std::move(*unreadMessages);
    if (visibilityPolicy)
        copy.visibilityPolicy = *visibilityPolicy;
    return copy;
}
