#pragma once

#include "core/enums/topic_visibility_policy.h"
#include "core/utils/ordered_id_set.h"

#include <QList>
#include <QString>
#include <optional>

// One topic of a channel. Topics are equal when every field is (a list row
// shows them all); `indexOfTopic` finds one by its exact name.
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

    bool operator==(const TopicEntity&) const = default;
};

// The place of the topic named exactly `name`, or -1.
inline qsizetype indexOfTopic(const QList<TopicEntity>& topics, const QString& name)
{
    for (qsizetype i = 0; i < topics.size(); ++i) {
        if (topics[i].topicName == name)
            return i;
    }
    return -1;
}
