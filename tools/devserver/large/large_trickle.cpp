#include "devserver/large/large_trickle.h"

#include "devserver/demo/demo_api_client.h"
#include "devserver/demo/demo_touches.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"

#include <QTimer>

namespace devserver {

namespace {

constexpr int recentWindow = 200;

const QStringList& phrases()
{
    static const QStringList texts{
        QStringLiteral("Quick sync at three?"),
        QStringLiteral("Pushed the fix, please take a look."),
        QStringLiteral("The build is green again :tada:"),
        QStringLiteral("Deploy finished without errors."),
        QStringLiteral("Thanks, that helped a lot :+1:"),
        QStringLiteral("Созвон через пять минут."),
        QStringLiteral("Готово, можно проверять :+1:"),
        QStringLiteral("Обновил документацию по релизу."),
    };
    return texts;
}

} // namespace

LargeTrickle::LargeTrickle(DevServer& server, LargeOrganization large, std::chrono::milliseconds interval,
                           QObject* parent)
    : QObject(parent),
      m_server(server),
      m_large(std::move(large)),
      m_api(new DemoApiClient(server, this)),
      m_timer(new QTimer(this)),
      m_random(4242)
{
    for (const LargeOrganization::ChannelInfo& info : m_large.channels()) {
        if (info.subscribed && !info.topics.isEmpty())
            m_subscribed << &info;
    }
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, &LargeTrickle::tick);
}

void LargeTrickle::start()
{
    if (!m_subscribed.isEmpty())
        m_timer->start();
}

void LargeTrickle::stop()
{
    m_timer->stop();
}

bool LargeTrickle::isActive() const
{
    return m_timer->isActive();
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
    if (sender == m_large.demoUserId())
        return;
    Organization& organization = m_server.organization();
    const QString& topic = channel.topics.at(m_random.bounded(std::min(int(channel.topics.size()), 20)));
    const ChatMessage& message = organization.chat.addStreamMessage(organization, sender, channel.streamId, topic, phrase());
    m_unread << message.id;
    event_hooks::messageSent(m_server, message);
}

void LargeTrickle::postDirect()
{
    const QList<qint64>& chat = m_large.directChats().at(m_random.bounded(m_large.directChats().size()));
    QList<qint64> others = chat;
    others.removeAll(m_large.demoUserId());
    if (others.isEmpty())
        return;
    const qint64 sender = others.at(m_random.bounded(others.size()));
    Organization& organization = m_server.organization();
    const ChatMessage& message = organization.chat.addDirectMessage(organization, sender, chat, phrase());
    m_unread << message.id;
    event_hooks::messageSent(m_server, message);
}

ChatMessage* LargeTrickle::recentColleagueMessage()
{
    QList<ChatMessage>& messages = m_server.organization().chat.messages();
    const qsizetype window = std::min<qsizetype>(messages.size(), recentWindow);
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
        editAsSender(m_server, *message);
}

void LargeTrickle::react()
{
    ChatMessage* message = recentColleagueMessage();
    if (!message || m_large.colleagues().isEmpty())
        return;
    reactAsColleague(m_server, *message, m_large.colleagues().at(m_random.bounded(m_large.colleagues().size())),
                     m_random);
}

// The demo user reads the oldest message the trickle brought, as another
// device of theirs would.
void LargeTrickle::markRead()
{
    if (m_unread.isEmpty())
        return;
    const qint64 id = m_unread.takeFirst();
    m_api->send(m_large.demoUserId(), "POST", QStringLiteral("/messages/flags"),
                {{QStringLiteral("messages"), QStringLiteral("[%1]").arg(id)},
                 {QStringLiteral("op"), QStringLiteral("add")},
                 {QStringLiteral("flag"), QStringLiteral("read")}});
}

void LargeTrickle::moveMessage()
{
    const ChatMessage* message = recentColleagueMessage();
    if (!message)
        return;
    for (const LargeOrganization::ChannelInfo* channel : std::as_const(m_subscribed)) {
        if (channel->streamId != message->streamId)
            continue;
        QStringList others = channel->topics.mid(0, 20);
        others.removeAll(message->topic);
        if (others.isEmpty())
            return;
        m_api->send(message->senderId, "PATCH", QStringLiteral("/messages/%1").arg(message->id),
                    {{QStringLiteral("topic"), others.at(m_random.bounded(others.size()))},
                     {QStringLiteral("propagate_mode"), QStringLiteral("change_one")}});
        return;
    }
}

QString LargeTrickle::phrase()
{
    return phrases().at(m_random.bounded(phrases().size()));
}

} // namespace devserver
