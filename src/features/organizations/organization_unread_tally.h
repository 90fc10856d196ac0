#pragma once

#include "services/real_time/queue_registration.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

struct MessageEntity;
struct SubscriptionEventEntity;
struct UpdateMessageEventEntity;
struct UpdateMessageFlagsEventEntity;
struct UserTopicEventEntity;

// One organization's unread count, counted as its chat list's folders count
// it: every unread message that is not the own user's, except those of muted
// channels and of muted topics. It starts from what the queue registration
// listed and follows that queue's events, so it holds for an organization
// whose chat list is not loaded as much as for the shown one.
class OrganizationUnreadTally {
public:
    // Starts afresh from a registration; without its unread list, from none.
    void reset(const QueueRegistration& registration);

    // Each returns true when the count changed.
    bool message(const MessageEntity& message);
    bool flags(const UpdateMessageFlagsEventEntity& event);
    bool deleted(qint64 messageId);
    bool moved(const UpdateMessageEventEntity& event);
    bool subscription(const SubscriptionEventEntity& event);
    bool userTopic(const UserTopicEventEntity& event);

    qsizetype count() const { return m_count; }

private:
    // A channel message's channel and topic; a direct or group message has no channel.
    struct Place {
        std::optional<qint64> streamId;
        QString topic;
    };
    bool counts(const Place& place) const;
    bool add(qint64 id, Place place);
    bool remove(qint64 id);
    // After a mute changed: counted again from the places.
    bool recount();

    QHash<qint64, Place> m_places;
    QSet<qint64> m_mutedStreams;
    QHash<qint64, QSet<QString>> m_mutedTopics;
    std::optional<qint64> m_ownUserId;
    qsizetype m_count = 0;
};
