/*
 * Drives a subclass's `tick` from a repeating timer and offers it a request for moving messages.
 * The timer and the API client are children of this object and are destroyed with it.
 */
#include "devserver/demo/trickle.h"

#include "devserver/demo/demo_api_client.h"
#include "devserver/dev_chat_store.h"

#include <QRandomGenerator>
#include <QTimer>

namespace devserver {

Trickle::Trickle(DevServer& server, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_server(server), m_api(new DemoApiClient(server, this)), m_timer(new QTimer(this))
{
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, &Trickle::tick);
}

void Trickle::start()
{
    // Without actors the timer stays off, so steps may assume someone is there.
    if (hasActors())
        m_timer->start();
}

void Trickle::stop()
{
    m_timer->stop();
}

bool Trickle::isActive() const
{
    return m_timer->isActive();
}

void Trickle::moveToAnotherTopic(const ChatMessage& message, QStringList topics, QRandomGenerator& random)
{
    // `topics` is the function's own copy. From {"a", "b"}, a message in "a" can go only to "b";
    // with {"a"} alone nothing is sent.
    topics.removeAll(message.topic);
    if (topics.isEmpty())
        return;
    m_api->send(message.senderId, "PATCH", QStringLiteral("/messages/%1").arg(message.id),
                {{QStringLiteral("topic"), topics.at(random.bounded(topics.size()))},
                 {QStringLiteral("propagate_mode"), QStringLiteral("change_one")}});
}

} // namespace devserver
