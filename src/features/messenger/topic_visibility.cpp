/*
 * Answers which policy each topic of a channel has by laying received events over the
 * registration's list. apply() files an event together with the queue id current at that moment,
 * and policies() uses the filed events only while the connection still reports the same id.
 */
#include "features/messenger/topic_visibility.h"

#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"

std::optional<QString> TopicVisibility::queueIdOf(qint64 organizationId) const
{
    const std::shared_ptr<RealTimeConnection> connection = m_hub ? m_hub->connection(organizationId) : nullptr;
    return connection ? connection->queueId() : std::nullopt;
}

void TopicVisibility::apply(qint64 organizationId, qint64 streamId, const QString& topicName,
                            TopicVisibilityPolicy policy)
{
    Overlay& overlay = m_overlays[organizationId];
    const std::optional<QString> queueId = queueIdOf(organizationId);
    // A changed queue id drops the organization's events for all its channels, not just this one,
    // before the new event goes in. Without a connection the id is empty, and it is compared like
    // any other.
    if (overlay.queueId != queueId) {
        overlay.byStream.clear();
        overlay.queueId = queueId;
    }
    overlay.byStream[streamId].insert(topicName, policy);
}

QHash<QString, TopicVisibilityPolicy> TopicVisibility::policies(qint64 organizationId, qint64 streamId) const
{
    QHash<QString, TopicVisibilityPolicy> found;
    const std::shared_ptr<RealTimeConnection> connection = m_hub ? m_hub->connection(organizationId) : nullptr;
    if (connection) {
        for (const UserTopicEntity& topic : connection->registration().userTopics) {
            if (topic.streamId == streamId)
                found.insert(topic.topicName, topic.visibilityPolicy);
        }
    }
    const auto overlay = m_overlays.constFind(organizationId);
    // Events of an older queue are in the newer registration's list already.
    if (overlay == m_overlays.constEnd() || overlay->queueId != queueIdOf(organizationId))
        return found;
    const auto stream = overlay->byStream.constFind(streamId);
    // Inserting a whole hash replaces equal keys, so for a topic in both lists the event's policy
    // wins over the registration's.
    if (stream != overlay->byStream.constEnd())
        found.insert(*stream);
    return found;
}
