#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <tuple>

namespace devserver {

// One user's settings of one subscribed channel.
struct SubscriptionSettings {
    QString color;
    bool isMuted = false;
    bool pinToTop = false;
};

struct Draft {
    qint64 id = 0;
    QString type;  // "stream", "private" or ""
    QList<qint64> to;
    QString topic;
    QString content;
    double timestamp = 0;
};

// What the subscription, channel, topic and draft endpoints keep beside the
// channels themselves. A channel without an explicit member list has every
// user as a member (the seeded channels).
class ChannelState {
public:
    std::optional<QList<qint64>> members(qint64 streamId) const;
    void setMembers(qint64 streamId, QList<qint64> userIds) { m_members.insert(streamId, std::move(userIds)); }

    bool isInviteOnly(qint64 streamId) const { return m_inviteOnly.value(streamId, false); }
    void setInviteOnly(qint64 streamId, bool inviteOnly) { m_inviteOnly.insert(streamId, inviteOnly); }

    // The user's settings, created with the channel's default colour.
    SubscriptionSettings& settings(qint64 userId, qint64 streamId);

    // 0 none (the default), 1 muted, 2 unmuted, 3 followed.
    int visibilityPolicy(qint64 userId, qint64 streamId, const QString& topic) const;
    void setVisibilityPolicy(qint64 userId, qint64 streamId, const QString& topic, int policy);
    struct UserTopic {
        qint64 streamId = 0;
        QString topic;
        int policy = 0;
        qint64 lastUpdated = 0;
    };
    // The user's topics whose policy is not none.
    QList<UserTopic> userTopics(qint64 userId) const;

    QList<Draft>& drafts(qint64 userId) { return m_drafts[userId]; }
    qint64 nextDraftId() { return ++m_lastDraftId; }

private:
    QHash<qint64, QList<qint64>> m_members;
    QHash<qint64, bool> m_inviteOnly;
    QHash<QPair<qint64, qint64>, SubscriptionSettings> m_settings;
    QList<QPair<qint64, UserTopic>> m_topicPolicies;  // per user
    QHash<qint64, QList<Draft>> m_drafts;
    qint64 m_lastDraftId = 0;
};

} // namespace devserver
