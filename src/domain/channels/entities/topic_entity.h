#pragma once

#include "core/enums/topic_visibility_policy.h"
#include "core/utils/ordered_id_set.h"

#include <QString>
#include <optional>

// One topic of a channel. Topics are equal (and hash) by name alone, so list
// searches and set membership find a topic by its exact name.
struct TopicEntity {
    qint64 maxId = -1;  // -1: not yet on the server
    QString topicName;
    QString lastMessageSenderName;
    QString lastMessagePreview;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;
    OrderedIdSet unreadMessages;

    // A topic opened by name without asking the server.
    static TopicEntity newTopic(const QString& name);
    // The placeholder of loading rows: "Topic <index>", max id (index + 1) * 100, unread 1, 2.
    static TopicEntity fake(int index = 0);

    // Absent arguments keep the receiver's values; the name never changes.
    TopicEntity copyWith(std::optional<QString> lastMessagePreview = std::nullopt,
                         std::optional<QString> lastMessageSenderName = std::nullopt,
                         std::optional<qint64> maxId = std::nullopt,
                         std::optional<OrderedIdSet> unreadMessages = std::nullopt,
                         std::optional<TopicVisibilityPolicy> visibilityPolicy = std::nullopt) const;

    friend bool operator==(const TopicEntity& a, const TopicEntity& b) { return a.topicName == b.topicName; }
    friend bool operator!=(const TopicEntity& a, const TopicEntity& b) { return !(a == b); }
};

inline size_t qHash(const TopicEntity& topic, size_t seed = 0)
{
    return qHash(topic.topicName, seed);
}
