/*
 * Each tick does at most one thing to the seeded large organization: post, edit, react, mark read
 * or move. New posts go into the organization's store and then to the event hooks, and their ids
 * wait in m_unread until a read step takes them. Edits, reactions and moves share one picker of
 * recent messages. The random choices draw from one generator with a fixed seed, so an added or
 * dropped draw shifts the choices after it.
 */
#include "devserver/large/large_trickle.h"

#include "devserver/demo/demo_api_client.h"
#include "devserver/demo/demo_phrases.h"
#include "devserver/demo/demo_touches.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"

namespace devserver {

namespace {

constexpr int recentWindow = 200;
// The topics of a channel the day's talk is in.
constexpr int activeTopics = 20;

} // namespace

LargeTrickle::LargeTrickle(DevServer& server, LargeOrganization large, std::chrono::milliseconds interval,
                           QObject* parent)
    : Trickle(server, interval, parent), m_large(std::move(large)), m_random(4242)
{
    // The pointers go into m_large, not into the parameter, which is moved from by now; they hold
    // as long as m_large keeps its channel list unchanged. Channels without topics stay out
    // because postInChannel() has to draw one.
    for (const LargeOrganization::ChannelInfo& info : m_large.channels()) {
        if (info.subscribed && !info.topics.isEmpty())
            m_subscribed << &info;
    }
}

// Half of the events are new messages; the rest change what is there.
void LargeTrickle::tick()
{
    switch (m_step++ % 10) {
    case 3:
        editMessage();
        break;
    case 5:
        react();
        break;
    case 7:
        markRead();
        break;
    case 8:
        moveMessage();
        break;
    case 9:
        // m_step is already raised here, so it is 10, 20, 30 and so on: 10 % 4 is 2 and posts in a
        // channel, 20 % 4 is 0 and posts a direct message.
        if (m_step % 4 == 0 && !m_large.directChats().isEmpty()) {
            postDirect();
            break;
        }
        postInChannel();
        break;
    default:
        postInChannel();
        break;
    }
}

void LargeTrickle::postInChannel()
{
    const LargeOrganization::ChannelInfo& channel = *m_subscribed.at(m_random.bounded(m_subscribed.size()));
    const qint64 sender = channel.members.at(m_random.bounded(channel.members.size()));
    // A subscribed channel has the demo user among its members; when the draw hits them, the tick
    // passes without a post.
    if (sender == m_large.demoUserId())
        return;
    Organization& organization = server().organization();
    // A channel with 7 topics draws from indexes 0 to 6, one with 300 from 0 to 19.
    const QString& topic = channel.topics.at(m_random.bounded(std::min(int(channel.topics.size()), activeTopics)));
    const ChatMessage& message = organization.chat.addStreamMessage(organization, sender, channel.streamId, topic, phrase());
    m_unread << message.id;
    event_hooks::messageSent(server(), message);
}

void LargeTrickle::postDirect()
{
    const QList<qint64>& chat = m_large.directChats().at(m_random.bounded(m_large.directChats().size()));
    QList<qint64> others = chat;
    others.removeAll(m_large.demoUserId());
    if (others.isEmpty())
        return;
    const qint64 sender = others.at(m_random.bounded(others.size()));
    Organization& organization = server().organization();
    const ChatMessage& message = organization.chat.addDirectMessage(organization, sender, chat, phrase());
    m_unread << message.id;
    event_hooks::messageSent(server(), message);
}

ChatMessage* LargeTrickle::recentColleagueMessage()
{
    QList<ChatMessage>& messages = server().organization().chat.messages();
    const qsizetype window = std::min<qsizetype>(messages.size(), recentWindow);
    // With 1000 messages the draw covers indexes 800 to 999. Eight misses in a row give null even
    // when a fitting message exists, so callers must expect it.
    for (int attempt = 0; attempt < 8 && window > 0; ++attempt) {
        ChatMessage& message = messages[messages.size() - 1 - m_random.bounded(int(window))];
        if (message.isStream && message.senderId != m_large.demoUserId())
            return &message;
    }
    return nullptr;
}

void LargeTrickle::editMessage()
{
    if (ChatMessage* message = recentColleagueMessage())
        editAsSender(server(), *message);
}

void LargeTrickle::react()
{
    ChatMessage* message = recentColleagueMessage();
    if (!message || m_large.colleagues().isEmpty())
        return;
    reactAsColleague(server(), *message, m_large.colleagues().at(m_random.bounded(m_large.colleagues().size())),
                     m_random);
}

// The demo user reads the oldest message the trickle brought, as another
// device of theirs would.
void LargeTrickle::markRead()
{
    if (m_unread.isEmpty())
        return;
    // The id leaves the queue before the request goes out, so each post is marked at most once.
    const qint64 id = m_unread.takeFirst();
    api().send(m_large.demoUserId(), "POST", QStringLiteral("/messages/flags"),
                {{QStringLiteral("messages"), QStringLiteral("[%1]").arg(id)},
                 {QStringLiteral("op"), QStringLiteral("add")},
                 {QStringLiteral("flag"), QStringLiteral("read")}});
}

void LargeTrickle::moveMessage()
{
    const ChatMessage* message = recentColleagueMessage();
    if (!message)
        return;
    // A message from a channel outside m_subscribed finds no topic list here and stays where it
    // is.
    for (const LargeOrganization::ChannelInfo* channel : std::as_const(m_subscribed)) {
        if (channel->streamId == message->streamId) {
            moveToAnotherTopic(*message, channel->topics.mid(0, activeTopics), m_random);
            return;
        }
    }
}

QString LargeTrickle::phrase()
{
    const QStringList& phrases = m_random.bounded(2) == 0 ? englishPhrases() : russianPhrases();
    return phrases.at(m_random.bounded(phrases.size()));
}

} // namespace devserver
