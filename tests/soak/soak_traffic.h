#pragma once

#include "devserver/demo/demo_organization.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

class DevServer;

// Colleagues busy in one organization, one random act per tick: direct and
// channel messages to the demo user, edits, reactions, read marks from the
// demo user's other device and deletions. Everything goes through the stores
// and event hooks the endpoints use, so the server's own faults never touch
// the traffic itself, only what the program sees of it.
class SoakTraffic : public QObject {
    Q_OBJECT
public:
    struct Counts {
        int sent = 0;
        int edited = 0;
        int reacted = 0;
        int read = 0;
        int deleted = 0;
    };

    SoakTraffic(DevServer& server, devserver::DemoOrganization demo, quint32 seed, QObject* parent = nullptr);

    // Half of the messages go to this partner and this channel topic (the
    // conversations the program keeps open).
    void setFocus(qint64 partnerId, qint64 streamId, const QString& topic);
    void tick();

    const Counts& counts() const { return m_counts; }
    // The messages the traffic wrote that the server still holds.
    QList<qint64> liveMessageIds() const;
    // Messages written while the server is down, or while the demo user has
    // no event queue (expired, not yet registered again), reach nobody by
    // event: they are kept apart (only a catch-up or a reload shows them).
    void setServerDown(bool down) { m_serverDown = down; }
    QList<qint64> unheardMessageIds() const { return m_unheard; }
    // Why a message counts as unheard: "down", "no queue" or "lost queue".
    QString unheardWhy(qint64 id) const { return m_unheardWhy.value(id); }
    // Read marks nobody heard of (same rule): the badge still counts those.
    QList<qint64> unheardReadIds() const { return m_unheardReads; }
    // Events a lost queue had already sent but the program had not yet
    // confirmed: they may or may not have reached it.
    QList<qint64> maybeHeardMessageIds() const { return m_maybeHeard; }
    QList<qint64> maybeHeardReadIds() const { return m_maybeHeardReads; }
    // Before the server drops its queues: what they held undelivered is lost.
    void loseUndelivered();

private:
    void sendDirect();
    void sendInChannel();
    void edit();
    void react();
    void markRead();
    void deleteRead();
    qint64 anyColleague();
    // A live traffic message, -1 when there is none.
    qint64 anyMessage();
    bool nobodyListens();

    DevServer& m_server;
    devserver::DemoOrganization m_demo;
    QRandomGenerator m_random;
    qint64 m_partnerId = 0;
    qint64 m_streamId = 0;
    QString m_topic;
    QList<qint64> m_ids;
    QList<qint64> m_unheard;
    QList<qint64> m_unheardReads;
    QList<qint64> m_maybeHeard;
    QHash<qint64, QString> m_unheardWhy;
    QList<qint64> m_maybeHeardReads;
    bool m_serverDown = false;
    Counts m_counts;
};
