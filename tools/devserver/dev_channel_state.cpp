/*
 * Keeps per-channel and per-user chat settings in memory, keyed by ids that are not checked
 * against existing channels or users. Topic policies form one flat list, searched with topic names
 * compared regardless of case.
 */
#include "devserver/dev_channel_state.h"

#include <QDateTime>
#include <array>

namespace devserver {

std::optional<QList<qint64>> ChannelState::members(qint64 streamId) const
{
    const auto found = m_members.constFind(streamId);
    // No entry means no explicit list was set, which differs from a stored empty list: that
    // channel has no members.
    if (found == m_members.constEnd())
        return std::nullopt;
    return *found;
}

SubscriptionSettings& ChannelState::settings(qint64 userId, qint64 streamId)
{
    static const std::array<const char*, 6> palette = {"#76ce90", "#fae589", "#a6c7e5", "#e79ab5", "#bfd56f", "#f4ae55"};
    const QPair<qint64, qint64> key(userId, streamId);
    auto found = m_settings.find(key);
    if (found == m_settings.end())
        found = m_settings.insert(key, SubscriptionSettings{QString::fromLatin1(palette[size_t(streamId) % palette.size()])});
    return *found;
}

int ChannelState::visibilityPolicy(qint64 userId, qint64 streamId, const QString& topic) const
{
    for (const auto& [user, entry] : m_topicPolicies) {
        if (user == userId && entry.streamId == streamId && entry.topic.compare(topic, Qt::CaseInsensitive) == 0)
            return entry.policy;
    }
    return 0;
}

void ChannelState::setVisibilityPolicy(qint64 userId, qint64 streamId, const QString& topic, int policy)
{
    // Removing first keeps one entry at most per user, channel and topic. Policy 0 is then stored
    // as absence, matching the default `visibilityPolicy` returns.
    m_topicPolicies.removeIf([&](const QPair<qint64, UserTopic>& item) {
        return item.first == userId && item.second.streamId == streamId
            && item.second.topic.compare(topic, Qt::CaseInsensitive) == 0;
    });
    if (policy != 0)
        m_topicPolicies.append({userId, UserTopic{streamId, topic, policy, QDateTime::currentSecsSinceEpoch()}});
}

QList<ChannelState::UserTopic> ChannelState::userTopics(qint64 userId) const
{
    QList<UserTopic> topics;
    for (const auto& [user, entry] : m_topicPolicies) {
        if (user == userId)
            topics.append(entry);
    }
    return topics;
}

} // namespace devserver
