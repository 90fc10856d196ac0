#pragma once

#include "devserver/demo/demo_organization.h"
#include "devserver/dev_event_queues.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

class DevServer;

// Colleagues busy in one organization, one random act per tick: direct and
// channel messages to the demo user, edits, reactions, read marks from the
// demo user's other device and deletions. Everything goes through the stores
// and event hooks the endpoints use, so the server's own faults never touch
// the traffic itself, only what the program sees of it.
class SoakTraffic : public QObject {
    Q_OBJECT
public:
    enum class Reach { unheard, maybe, heard };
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
    // A message or read mark reaches the program only through a queue that
    // held it and that the program polls: messages written while the
    // server is down or the demo user has no queue, or held only by queues
    // that were lost before answering them or that nobody ever polled (a
    // registration whose reply was cut), reach nobody by event: they are
    // kept apart (only a catch-up or a reload shows them). Judged when asked.
    void setServerDown(bool down) { m_serverDown = down; }
    QList<qint64> unheardMessageIds() const { return judged(m_messages, Reach::unheard); }
    // Why a message counts as unheard: "down", "no queue", "lost queue" or "orphan queue".
    QString unheardWhy(qint64 id) const;
    // How a message's read mark went: "read heard", "read maybe heard",
    // "read unheard", or "not read" (for the soak's diagnostics).
    QString readWhy(qint64 id) const;
    // Read marks nobody heard of (same rule): the badge still counts those.
    QList<qint64> unheardReadIds() const { return judged(m_reads, Reach::unheard); }
    // Events a lost queue had already sent but the program had not yet
    // confirmed, and no other queue delivered: they may or may not have
    // reached it.
    QList<qint64> maybeHeardMessageIds() const { return judged(m_messages, Reach::maybe); }
    QList<qint64> maybeHeardReadIds() const { return judged(m_reads, Reach::maybe); }
    // Messages the traffic deleted, and whose deletion reached nobody (same
    // rule) or may have: the badge may still count such a message when its
    // read mark went unheard too.
    const QList<qint64>& deletedIds() const { return m_deletes.order; }
    QList<qint64> unheardDeleteIds() const { return judged(m_deletes, Reach::unheard); }
    QList<qint64> maybeHeardDeleteIds() const { return judged(m_deletes, Reach::maybe); }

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
    // What became of the events of one kind in a queue.
    struct QueueEvents {
        bool polled = false;
        QSet<qint64> unanswered;  // message ids (of messages or read marks)
        QSet<qint64> answered;    // sent, not confirmed
    };
    struct QueueFate {
        QueueEvents messages;
        QueueEvents reads;
        QueueEvents deletes;
    };
    // The queues that got the event of each message or read mark, in order
    // of writing, and the fate of each queue the server dropped.
    struct Written {
        explicit Written(QueueEvents QueueFate::*events) : kind(events) {}
        QueueEvents QueueFate::*kind;
        QList<qint64> order;
        QHash<qint64, QStringList> queues;
        QHash<QString, QueueEvents> lost;
    };
    // The queues of the demo user now: they get the event of what happens.
    QStringList listeningQueues();
    void record(Written& written, qint64 id);
    // Each queue the server drops: what it held undelivered is lost.
    void dropping(const devserver::EventQueues::Queue& queue);
    static QueueFate fateOf(const devserver::EventQueues::Queue& queue);
    static Reach reach(const QHash<QString, QueueEvents>& alive, const Written& written, qint64 id);
    QList<qint64> judged(const Written& written, Reach wanted) const;

    DevServer& m_server;
    devserver::DemoOrganization m_demo;
    QRandomGenerator m_random;
    qint64 m_partnerId = 0;
    qint64 m_streamId = 0;
    QString m_topic;
    QList<qint64> m_ids;
    Written m_messages{&QueueFate::messages};
    Written m_reads{&QueueFate::reads};
    Written m_deletes{&QueueFate::deletes};
    QSet<qint64> m_writtenWhileDown;
    bool m_serverDown = false;
    Counts m_counts;
};
