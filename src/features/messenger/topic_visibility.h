#pragma once

#include "core/enums/topic_visibility_policy.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class MultiPollingService;

// The own visibility policy of each topic, per organization: the list that
// came with the connection's queue registration, overlaid with the user-topic
// events received since. An event's policy holds until a newer registration
// (a new queue) lists the policies again.
class TopicVisibility {
public:
    explicit TopicVisibility(std::shared_ptr<MultiPollingService> hub) : m_hub(std::move(hub)) {}

    void apply(qint64 organizationId, qint64 streamId, const QString& topicName, TopicVisibilityPolicy policy);
    // The channel's topics that have a policy, by topic name.
    QHash<QString, TopicVisibilityPolicy> policies(qint64 organizationId, qint64 streamId) const;

private:
    struct Overlay {
        // The queue the events came through.
        std::optional<QString> queueId;
        QHash<qint64, QHash<QString, TopicVisibilityPolicy>> byStream;
    };
    std::optional<QString> queueIdOf(qint64 organizationId) const;

    std::shared_ptr<MultiPollingService> m_hub;
    QHash<qint64, Overlay> m_overlays;
};
