/*
 * Plays random activity against a devserver and keeps a ledger of which events its client can have
 * received. An act picks its target at random, changes the chat store and calls the matching event
 * hook. New messages, read marks and deletions are also recorded before the hook runs, with the
 * ids of the demo user's queues open at that moment. When the server drops a queue, the fate of
 * its events is copied into the same ledger. The judging functions combine those copies with the
 * live queues each time they are asked, so an answer can change as polling goes on.
 */
#include "soak/soak_traffic.h"

#include "devserver/dev_event_hooks.h"
#include "devserver/dev_event_queues.h"
#include "devserver/dev_markdown.h"
#include "devserver/dev_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>

using namespace devserver;

// The seed fixes the sequence of random draws. The callback is assigned, not added, so it takes
// the place of one set before on the same queues.
SoakTraffic::SoakTraffic(DevServer& server, DemoOrganization demo, quint32 seed, QObject* parent)
    : QObject(parent), m_server(server), m_demo(std::move(demo)), m_random(seed)
{
    // The server may outlive the traffic, or the other way round.
    const QPointer<SoakTraffic> self(this);
    EventQueues::of(m_server).onDropping = [self](const EventQueues::Queue& queue) {
        if (self)
            self->dropping(queue);
    };
}

// Zero for the partner or the stream means no focus of that kind: the send methods test for it and
// then choose at random.
void SoakTraffic::setFocus(qint64 partnerId, qint64 streamId, const QString& topic)
{
    m_partnerId = partnerId;
    m_streamId = streamId;
    m_topic = topic;
}

void SoakTraffic::tick()
{
    // Mostly new messages, so the unread and the open conversations keep moving.
    const int roll = int(m_random.bounded(100));
    // The bounds are cumulative over 0 to 99: 30 in 100 direct, 25 channel, 12 edits, 13
    // reactions, 13 read marks and 7 deletions. A roll of 60 fails the first two tests and edits.
    // Acts other than sending do nothing when the message drawn does not suit, so a tick may
    // change nothing.
    if (roll < 30)
        sendDirect();
    else if (roll < 55)
        sendInChannel();
    else if (roll < 67)
        edit();
    else if (roll < 80)
        react();
    else if (roll < 93)
        markRead();
    else
        deleteRead();
}

QList<qint64> SoakTraffic::liveMessageIds() const
{
    QList<qint64> live;
    for (qint64 id : m_ids) {
        if (m_server.organization().chat.message(id))
            live << id;
    }
    return live;
}

QStringList SoakTraffic::listeningQueues()
{
    QStringList ids;
    // While the server is marked down no queue counts as listening, even if some are still held.
    if (m_serverDown)
        return ids;
    for (const EventQueues::Queue* queue : EventQueues::of(m_server).queuesOf(m_demo.demoUserId()))
        ids << queue->id;
    return ids;
}

// Call this before the event hook, so that the list holds the queues open when the event goes out.
void SoakTraffic::record(Written& written, qint64 id)
{
    written.order << id;
    written.queues.insert(id, listeningQueues());
    if (m_serverDown)
        m_writtenWhileDown.insert(id);
}

// Sorts the events a queue still holds by kind and by whether they were sent. An id found in
// neither set has left the queue, which reach() takes as confirmed.
SoakTraffic::QueueFate SoakTraffic::fateOf(const EventQueues::Queue& queue)
{
    QueueFate fate;
    fate.messages.polled = fate.reads.polled = fate.deletes.polled = queue.polled;
    for (const QJsonObject& event : queue.events) {
        // Event ids are compared with the last one sent: with lastAnsweredEventId 7, event 7
        // counts as answered and event 8 as unanswered.
        const bool answered = event.value(QStringLiteral("id")).toInteger() <= queue.lastAnsweredEventId;
        const QString type = event.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("message")) {
            const qint64 id = event.value(QStringLiteral("message")).toObject().value(QStringLiteral("id")).toInteger();
            (answered ? fate.messages.answered : fate.messages.unanswered).insert(id);
        }
        if (type == QLatin1String("update_message_flags")
            && event.value(QStringLiteral("flag")).toString() == QLatin1String("read")) {
            // One flag event can carry several messages, and each gets its own entry.
            for (const QJsonValue& id : event.value(QStringLiteral("messages")).toArray())
                (answered ? fate.reads.answered : fate.reads.unanswered).insert(id.toInteger());
        }
        if (type == QLatin1String("delete_message")) {
            const qint64 id = event.value(QStringLiteral("message_id")).toInteger();
            (answered ? fate.deletes.answered : fate.deletes.unanswered).insert(id);
        }
    }
    return fate;
}

void SoakTraffic::dropping(const EventQueues::Queue& queue)
{
    // Queues of other users are never listed by listeningQueues(), so their fate would not be
    // looked up.
    if (queue.userId != m_demo.demoUserId())
        return;
    const QueueFate fate = fateOf(queue);
    m_messages.lost.insert(queue.id, fate.messages);
    m_reads.lost.insert(queue.id, fate.reads);
    m_deletes.lost.insert(queue.id, fate.deletes);
}

// The best any of its queues did: confirmed through a polled queue; sent by
// one but not yet confirmed; or nothing (lost unanswered, or a queue nobody
// polled). Queues that still live are judged as if dropped now.
SoakTraffic::Reach SoakTraffic::reach(const QHash<QString, QueueEvents>& fates, const Written& written, qint64 id)
{
    Reach best = Reach::unheard;
    for (const QString& queueId : written.queues.value(id)) {
        // The copy made at the drop comes first, then the live queues. A queue in neither says
        // nothing about the event and is skipped.
        auto fate = written.lost.constFind(queueId);
        if (fate == written.lost.cend()) {
            fate = fates.constFind(queueId);
            if (fate == fates.cend())
                continue;
        }
        if (!fate->polled || fate->unanswered.contains(id))
            continue;
        // Polled and in neither set means confirmed, the best result, so the search ends. If queue
        // A still holds message 42 as answered and queue B no longer holds it, A gives maybe and B
        // then raises it to heard.
        if (!fate->answered.contains(id))
            return Reach::heard;
        best = Reach::maybe;
    }
    return best;
}

QList<qint64> SoakTraffic::judged(const Written& written, Reach wanted) const
{
    QHash<QString, QueueEvents> alive;
    for (const EventQueues::Queue* queue : EventQueues::of(m_server).queuesOf(m_demo.demoUserId())) {
        // The live fates are worked out once for the whole list; the member pointer in
        // `written.kind` then picks messages, reads or deletes out of each.
        const QueueFate fate = fateOf(*queue);
        alive.insert(queue->id, fate.*written.kind);
    }
    QList<qint64> ids;
    for (qint64 id : written.order) {
        if (reach(alive, written, id) == wanted)
            ids << id;
    }
    return ids;
}

QString SoakTraffic::readWhy(qint64 id) const
{
    if (!m_reads.queues.contains(id))
        return QStringLiteral("not read");
    // Each call to judged() goes through all read marks, so asking about one id costs as much as
    // listing them.
    if (judged(m_reads, Reach::heard).contains(id))
        return QStringLiteral("read heard");
    return judged(m_reads, Reach::maybe).contains(id) ? QStringLiteral("read maybe heard") : QStringLiteral("read unheard");
}

QString SoakTraffic::unheardWhy(qint64 id) const
{
    // Tested before the empty list, because record() also stores no queues while the server is
    // down and the answer would otherwise be "no queue".
    if (m_writtenWhileDown.contains(id))
        return QStringLiteral("down");
    const QStringList queues = m_messages.queues.value(id);
    if (queues.isEmpty())
        return QStringLiteral("no queue");
    for (const QString& queueId : queues) {
        const auto lost = m_messages.lost.constFind(queueId);
        // One lost queue that was polled decides the answer, even when others in the list never
        // were.
        if (lost != m_messages.lost.cend() && lost->polled)
            return QStringLiteral("lost queue");
    }
    return QStringLiteral("orphan queue");
}

// Needs at least one colleague, as the index is drawn from the size of the list.
qint64 SoakTraffic::anyColleague()
{
    const auto& colleagues = m_demo.colleagues();
    return colleagues.at(int(m_random.bounded(qsizetype(colleagues.size())))).id;
}

// Ids the server no longer holds are removed as they are drawn, so each miss shortens the list and
// the loop ends with a live message or -1.
qint64 SoakTraffic::anyMessage()
{
    while (!m_ids.isEmpty()) {
        const int index = int(m_random.bounded(qsizetype(m_ids.size())));
        if (m_server.organization().chat.message(m_ids.at(index)))
            return m_ids.at(index);
        m_ids.removeAt(index);
    }
    return -1;
}

void SoakTraffic::sendDirect()
{
    Organization& organization = m_server.organization();
    // Without a partner no coin is tossed. With one, the other half of the draws may still land on
    // the partner if it is among the colleagues.
    const qint64 sender = m_partnerId && m_random.bounded(2) ? m_partnerId : anyColleague();
    // Both kinds of send number their text from the same counter, so "soak direct 0" may be
    // followed by "soak channel 1".
    const ChatMessage& message = organization.chat.addDirectMessage(
        organization, sender, {m_demo.demoUserId()}, QStringLiteral("soak direct %1").arg(m_counts.sent));
    m_ids << message.id;
    record(m_messages, message.id);
    ++m_counts.sent;
    event_hooks::messageSent(m_server, message);
}

void SoakTraffic::sendInChannel()
{
    Organization& organization = m_server.organization();
    qint64 streamId = m_streamId;
    QString topic = m_topic;
    // A random channel is taken when there is no focus stream, and otherwise on half of the draws.
    if (!streamId || m_random.bounded(2)) {
        const auto& channels = m_demo.channels();
        const DemoOrganization::ChannelTopics& channel =
            channels.at(int(m_random.bounded(qsizetype(channels.size()))));
        streamId = channel.streamId;
        topic = channel.topics.isEmpty() ? QStringLiteral("soak")
                                         : channel.topics.at(int(m_random.bounded(qsizetype(channel.topics.size()))));
    }
    const ChatMessage& message = organization.chat.addStreamMessage(
        organization, anyColleague(), streamId, topic, QStringLiteral("soak channel %1").arg(m_counts.sent));
    m_ids << message.id;
    record(m_messages, message.id);
    ++m_counts.sent;
    event_hooks::messageSent(m_server, message);
}

void SoakTraffic::edit()
{
    const qint64 id = anyMessage();
    Organization& organization = m_server.organization();
    ChatMessage* message = id < 0 ? nullptr : organization.chat.message(id);
    if (!message)
        return;
    event_hooks::MessageUpdate update;
    update.editorId = message->senderId;
    update.messageId = message->id;
    update.messageIds = {message->id};
    update.isStream = message->isStream;
    update.origStreamId = message->streamId;
    update.origTopic = message->topic;
    // The old text and its rendering must be taken before the next line changes the message, or
    // the event would show the edited text as the original.
    update.origContent = qMakePair(message->raw, renderMarkdown(message->raw, organization));
    message->raw += QStringLiteral(" (edited)");
    message->lastEditTimestamp = QDateTime::currentSecsSinceEpoch();
    ++m_counts.edited;
    event_hooks::messageUpdated(m_server, update);
}

void SoakTraffic::react()
{
    const qint64 id = anyMessage();
    ChatMessage* message = id < 0 ? nullptr : m_server.organization().chat.message(id);
    if (!message)
        return;
    const qint64 user = anyColleague();
    // A colleague who already has a reaction on the message takes it back instead of adding
    // another. The removed one is kept as a copy for the hook, and the return ends the loop once
    // the list has changed.
    for (qsizetype i = 0; i < message->reactions.size(); ++i) {
        if (message->reactions.at(i).userId == user) {
            const Reaction removed = message->reactions.takeAt(i);
            ++m_counts.reacted;
            event_hooks::reactionChanged(m_server, *message, removed, false);
            return;
        }
    }
    message->reactions.append(Reaction{QStringLiteral("heart"), QStringLiteral("2764"),
                                       QStringLiteral("unicode_emoji"), user});
    ++m_counts.reacted;
    event_hooks::reactionChanged(m_server, *message, message->reactions.last(), true);
}

void SoakTraffic::markRead()
{
    const qint64 id = anyMessage();
    ChatMessage* message = id < 0 ? nullptr : m_server.organization().chat.message(id);
    const qint64 me = m_demo.demoUserId();
    // A message already read is left alone, so it gets no second record or event here.
    if (!message || message->flags.value(me).contains(QStringLiteral("read")))
        return;
    message->flags[me].insert(QStringLiteral("read"));
    record(m_reads, message->id);
    ++m_counts.read;
    event_hooks::flagsChanged(m_server, me, QStringLiteral("add"), QStringLiteral("read"), {message->id});
}

// Only read messages go: a deleted unread message would leave the unread
// counts to a rule of their own.
void SoakTraffic::deleteRead()
{
    const qint64 id = anyMessage();
    Organization& organization = m_server.organization();
    ChatMessage* message = id < 0 ? nullptr : organization.chat.message(id);
    if (!message || !message->flags.value(m_demo.demoUserId()).contains(QStringLiteral("read")))
        return;
    record(m_deletes, id);
    // The hook is given the message itself, so it has to run before removeMessage(); `message`
    // must not be used after that.
    event_hooks::messageDeleted(m_server, *message);
    organization.chat.removeMessage(id);
    m_ids.removeAll(id);
    ++m_counts.deleted;
}
