/*
 * Runs a seven-step cycle of colleague activity, one step per timer tick. New messages are written
 * straight into the chat store and announced through the event hooks, while typing, presence,
 * edits and moves are sent as API requests in the colleague's name. `m_typist` links the typing
 * step to the direct message after it. A step that finds nothing to work on does nothing, and the
 * cycle moves on.
 */
#include "devserver/demo/demo_trickle.h"

#include "devserver/demo/demo_api_client.h"
#include "devserver/demo/demo_phrases.h"
#include "devserver/demo/demo_touches.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_organization.h"
#include "devserver/dev_server.h"

#include <QRandomGenerator>
#include <QTimer>

namespace devserver {

// The typing time is half the interval but at most three seconds, so the stop comes before the
// next tick: 4 s gives 2 s, 10 s gives 3 s.
DemoTrickle::DemoTrickle(DevServer& server, DemoOrganization demo, std::chrono::milliseconds interval, QObject* parent)
    : Trickle(server, interval, parent),
      m_demo(std::move(demo)),
      m_typingTime(std::min(interval / 2, std::chrono::milliseconds(3000)))
{
}

// A channel message first, so a fresh queue sees a message within one
// interval; then a colleague types to the demo user and, a step later,
// sends what they typed; then someone goes idle or comes back, edits a
// message, moves one, and reacts to, edits or deletes a recent one.
void DemoTrickle::tick()
{
    // Step 2 relies on the typist chosen in step 1, so these two have to stay next to each other
    // in this order.
    switch (m_step++ % 7) {
    case 0:
        postInChannel();
        break;
    case 1:
        startTyping();
        break;
    case 2:
        postDirect();
        break;
    case 3:
        changePresence();
        break;
    case 4:
        editMessage();
        break;
    case 5:
        moveMessage();
        break;
    default:
        touchRecentColleagueMessage(server(), m_demo, *QRandomGenerator::global());
        break;
    }
}

void DemoTrickle::postInChannel()
{
    if (m_demo.channels().isEmpty())
        return;
    QRandomGenerator* random = QRandomGenerator::global();
    const DemoOrganization::ChannelTopics& channel = m_demo.channels().at(random->bounded(m_demo.channels().size()));
    // The demo's channel list is a separate copy, so the channel may be gone from the store by
    // now.
    if (!server().organization().chat.channel(channel.streamId) || channel.topics.isEmpty())
        return;
    QString topic = channel.topics.at(random->bounded(channel.topics.size()));
    // Every third post opens a topic of its own, so the chat list's topic rows grow.
    if (++m_channelPosts % 3 == 0)
        topic = QStringLiteral("%1 %2").arg(topic).arg(m_channelPosts / 3 + 1);
    const DemoOrganization::Person& sender = anyColleague();
    Organization& organization = server().organization();
    const ChatMessage& message =
        organization.chat.addStreamMessage(organization, sender.id, channel.streamId, topic, phrase(sender));
    // `message` refers into the store's list, so it is used before anything else is added.
    event_hooks::messageSent(server(), message);
}

void DemoTrickle::startTyping()
{
    const qint64 typist = anyColleague().id;
    m_typist = typist;
    const DemoApiClient::Fields fields{{QStringLiteral("type"), QStringLiteral("direct")},
                                       {QStringLiteral("to"), QStringLiteral("[%1]").arg(m_demo.demoUserId())}};
    api().send(typist, "POST", QStringLiteral("/typing"),
                fields + DemoApiClient::Fields{{QStringLiteral("op"), QStringLiteral("start")}});
    // Typing notices expire on their own; a stop keeps the indicator honest
    // when the message is late.
    QTimer::singleShot(m_typingTime, this, [this, typist, fields] {
        api().send(typist, "POST", QStringLiteral("/typing"),
                    fields + DemoApiClient::Fields{{QStringLiteral("op"), QStringLiteral("stop")}});
    });
}

void DemoTrickle::postDirect()
{
    const DemoOrganization::Person* sender = nullptr;
    for (const DemoOrganization::Person& person : m_demo.colleagues()) {
        if (person.id == m_typist)
            sender = &person;
    }
    // Without a known typist, as when no typing step came before, any colleague writes.
    if (!sender)
        sender = &anyColleague();
    // Cleared before the checks below, so a typist is used for one direct message at most.
    m_typist = 0;
    Organization& organization = server().organization();
    if (!organization.userById(sender->id) || !organization.userById(m_demo.demoUserId()))
        return;
    const ChatMessage& message =
        organization.chat.addDirectMessage(organization, sender->id, {m_demo.demoUserId()}, phrase(*sender));
    event_hooks::messageSent(server(), message);
}

void DemoTrickle::changePresence()
{
    const DemoOrganization::Person& person = anyColleague();
    // Toggles on the stored status: "active" becomes idle, and any other value, including none,
    // becomes active.
    const bool active = server().organization().chat.profile(person.id).presenceStatus == QLatin1String("active");
    api().send(person.id, "POST", QStringLiteral("/users/me/presence"),
                {{QStringLiteral("status"), active ? QStringLiteral("idle") : QStringLiteral("active")},
                 {QStringLiteral("ping_only"), QStringLiteral("true")}});
}

const ChatMessage* DemoTrickle::newestColleagueMessage() const
{
    // Messages are appended in id order, so walking backwards meets the newest first. Direct
    // messages are skipped, and the pointer holds only until the list changes.
    const QList<ChatMessage>& messages = server().organization().chat.messages();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->isStream && it->senderId != m_demo.demoUserId())
            return &*it;
    }
    return nullptr;
}

void DemoTrickle::editMessage()
{
    const ChatMessage* message = newestColleagueMessage();
    if (!message)
        return;
    const DemoOrganization::Person* sender = nullptr;
    for (const DemoOrganization::Person& person : m_demo.colleagues()) {
        if (person.id == message->senderId)
            sender = &person;
    }
    // The search accepts anyone but the demo user, so the sender may lie outside the demo cast.
    // Their language is then unknown and the edit is skipped.
    if (!sender)
        return;
    api().send(message->senderId, "PATCH", QStringLiteral("/messages/%1").arg(message->id),
                {{QStringLiteral("content"), phrase(*sender)}});
}

void DemoTrickle::moveMessage()
{
    // Chosen afresh, so this is the message just edited unless a newer one has arrived. One in a
    // channel outside the demo's list stays where it is.
    const ChatMessage* message = newestColleagueMessage();
    if (!message)
        return;
    for (const DemoOrganization::ChannelTopics& channel : m_demo.channels()) {
        if (channel.streamId == message->streamId) {
            moveToAnotherTopic(*message, channel.topics, *QRandomGenerator::global());
            return;
        }
    }
}

QString DemoTrickle::phrase(const DemoOrganization::Person& person)
{
    const QStringList& phrases = person.speaksRussian ? russianPhrases() : englishPhrases();
    return phrases.at(QRandomGenerator::global()->bounded(phrases.size()));
}

const DemoOrganization::Person& DemoTrickle::anyColleague()
{
    // Needs at least one colleague. `start` makes sure of that through `hasActors`, but a direct
    // call to `tick` does not.
    return m_demo.colleagues().at(QRandomGenerator::global()->bounded(m_demo.colleagues().size()));
}

} // namespace devserver
