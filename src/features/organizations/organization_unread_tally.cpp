#include "features/organizations/organization_unread_tally.h"

#include "domain/messages/entities/message_entity.h"
#include "domain/real_time_events/entities/event_entities.h"

#include <utility>

void OrganizationUnreadTally::reset(const QueueRegistration& registration)
{
    m_places.clear();
    m_mutedStreams = QSet<qint64>(registration.mutedStreamIds.cbegin(), registration.mutedStreamIds.cend());
    m_mutedTopics.clear();
    for (const UserTopicEntity& topic : registration.userTopics) {
        if (topic.visibilityPolicy == TopicVisibilityPolicy::muted)
            m_mutedTopics[topic.streamId].insert(topic.topicName);
    }
    m_ownUserId = registration.ownUserId;
    if (registration.unreadMessages) {
        for (const UnreadMessagesEntity::Topic& topic : registration.unreadMessages->topics) {
            for (qint64 id : topic.messageIds)
                m_places.insert(id, Place{topic.streamId, topic.topic});
        }
        for (qint64 id : registration.unreadMessages->direct)
            m_places.insert(id, Place{});
    }
    recount();
}

bool OrganizationUnreadTally::counts(const Place& place) const
{
    if (!place.streamId)
        return true;
    if (m_mutedStreams.contains(*place.streamId))
        return false;
    const auto topics = m_mutedTopics.constFind(*place.streamId);
    return topics == m_mutedTopics.constEnd() || !topics->contains(place.topic);
}

bool OrganizationUnreadTally::add(qint64 id, Place place)
{
    if (m_places.contains(id))
        return false;
    const bool counted = counts(place);
    m_places.insert(id, std::move(place));
    if (counted)
        ++m_count;
    return counted;
}

bool OrganizationUnreadTally::remove(qint64 id)
{
    const auto found = m_places.constFind(id);
    if (found == m_places.constEnd())
        return false;
    const bool counted = counts(*found);
    m_places.erase(found);
    if (counted)
        --m_count;
    return counted;
}

bool OrganizationUnreadTally::recount()
{
    qsizetype count = 0;
    for (const Place& place : std::as_const(m_places)) {
        if (counts(place))
            ++count;
    }
    const bool changed = count != m_count;
    m_count = count;
    return changed;
}

bool OrganizationUnreadTally::message(const MessageEntity& message)
{
    // The chat rows never count the own user's messages.
    if (!message.isUnread() || (m_ownUserId && message.senderId == *m_ownUserId))
        return false;
    if (message.type == MessageType::stream && message.streamId)
        return add(message.id, Place{message.streamId, message.subject});
    return add(message.id, Place{});
}

bool OrganizationUnreadTally::flags(const UpdateMessageFlagsEventEntity& event)
{
    // Marked unread again, a message carries no place to count it under; the
    // chat list likewise takes back only messages it holds.
    if (event.flag != MessageFlag::read || event.op != UpdateMessageFlagsOp::add)
        return false;
    if (event.all) {
        m_places.clear();
        return std::exchange(m_count, 0) != 0;
    }
    bool changed = false;
    for (qint64 id : event.messages)
        changed = remove(id) || changed;
    return changed;
}

bool OrganizationUnreadTally::deleted(qint64 messageId)
{
    return remove(messageId);
}

bool OrganizationUnreadTally::moved(const UpdateMessageEventEntity& event)
{
    if (!event.isMove())
        return false;
    QList<qint64> ids = event.messageIds;
    if (!ids.contains(event.messageId))
        ids.append(event.messageId);
    bool changed = false;
    for (qint64 id : std::as_const(ids)) {
        const auto found = m_places.constFind(id);
        if (found == m_places.constEnd() || !found->streamId)
            continue;
        Place place = *found;
        if (event.newStreamId)
            place.streamId = event.newStreamId;
        if (event.subject)
            place.topic = *event.subject;
        const bool before = counts(*found);
        const bool after = counts(place);
        m_places.insert(id, std::move(place));
        if (before != after) {
            m_count += after ? 1 : -1;
            changed = true;
        }
    }
    return changed;
}

bool OrganizationUnreadTally::subscription(const SubscriptionEventEntity& event)
{
    if (event.op == SubscriptionOp::update && event.property == SubscriptionProperty::isMuted) {
        // Anything but a plain true unmutes, as in the chat list.
        const bool muted = event.value.isBool() && event.value.boolValue();
        if (muted == m_mutedStreams.contains(event.streamId))
            return false;
        if (muted)
            m_mutedStreams.insert(event.streamId);
        else
            m_mutedStreams.remove(event.streamId);
        return recount();
    }
    if (event.op == SubscriptionOp::add) {
        for (const SubscriptionEntity& subscription : event.subscriptions) {
            if (subscription.isMuted)
                m_mutedStreams.insert(subscription.streamId);
            else
                m_mutedStreams.remove(subscription.streamId);
        }
        return recount();
    }
    return false;
}

bool OrganizationUnreadTally::userTopic(const UserTopicEventEntity& event)
{
    QSet<QString>& muted = m_mutedTopics[event.streamId];
    const bool isMuted = event.visibilityPolicy == TopicVisibilityPolicy::muted;
    if (isMuted == muted.contains(event.topicName))
        return false;
    if (isMuted)
        muted.insert(event.topicName);
    else
        muted.remove(event.topicName);
    return recount();
}
