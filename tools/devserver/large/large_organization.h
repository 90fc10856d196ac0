#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DevServer;

namespace devserver {

// How big the large organization is; scaled() shrinks every figure alike
// (each stays at least one) so a test can sign in to it within seconds.
struct LargeSizes {
    int users = 5000;
    int channels = 2000;
    int subscribed = 600;
    int maxTopics = 300;
    int messages = 200000;
    int unread = 20000;
    int busiestChannelMessages = 10000;
    int directChats = 150;
    int groupChats = 30;
    int folders = 40;
    int drafts = 30;

    static LargeSizes scaled(double factor);
};

// A big, busy organization for measuring the client against: thousands of
// users and channels, hundreds of subscriptions with up to a few hundred
// topics each, a year of history with many unread messages, mentions,
// reactions, folders with pins and drafts. It is made in memory at start
// from a fixed seed, so every start serves the same organization. Messages
// share their texts, topic names, flag sets and reaction lists (Qt's
// implicit sharing), so a message costs little more than its record.
class LargeOrganization {
public:
    struct ChannelInfo {
        qint64 streamId = 0;
        QStringList topics;
        QList<qint64> members;  // the demo user among them when subscribed
        bool subscribed = false;
    };

    // Seeds `server`: the demo account (kept when it exists) and everything
    // around it. Call once, before the server takes requests.
    static LargeOrganization seed(DevServer& server, const QString& email, const QString& password,
                                  const LargeSizes& sizes, quint32 seedValue = 54);

    qint64 demoUserId() const { return m_demoUserId; }
    // The subscribed channel with the longest history ("general").
    qint64 busiestChannelId() const { return m_busiestChannelId; }
    const QList<ChannelInfo>& channels() const { return m_channels; }
    // The demo user's direct and group chats: every participant, sorted.
    const QList<QList<qint64>>& directChats() const { return m_directChats; }
    // Everyone but the demo user.
    const QList<qint64>& colleagues() const { return m_colleagues; }

private:
    qint64 m_demoUserId = 0;
    qint64 m_busiestChannelId = 0;
    QList<ChannelInfo> m_channels;
    QList<QList<qint64>> m_directChats;
    QList<qint64> m_colleagues;
};

} // namespace devserver
