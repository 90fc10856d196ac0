#pragma once

#include "devserver/demo/trickle.h"
#include "devserver/large/large_organization.h"

#include <QList>
#include <QRandomGenerator>

namespace devserver {

struct ChatMessage;

// Keeps the large organization busy across many chats: every interval one
// event, in a fixed rotation of new channel messages (now and then a direct
// message to the demo user), edits, reactions, read marks of the demo user
// and moves to another topic. Messages, edits and reactions go through the
// store and event hooks; read marks and moves are requests to the API
// (POST "/messages/flags", PATCH "/messages/{id}"), as another client's would.
class LargeTrickle : public Trickle {
    Q_OBJECT
public:
    LargeTrickle(DevServer& server, LargeOrganization large, std::chrono::milliseconds interval,
                 QObject* parent = nullptr);

    // One step of the rotation, as the timer runs it.
    void tick() override;

protected:
    bool hasActors() const override { return !m_subscribed.isEmpty(); }

private:
    void postInChannel();
    void postDirect();
    void editMessage();
    void react();
    void markRead();
    void moveMessage();
    // One of the newest channel messages of a colleague; nothing when there is none.
    ChatMessage* recentColleagueMessage();
    QString phrase();

    LargeOrganization m_large;
    QList<const LargeOrganization::ChannelInfo*> m_subscribed;
    QRandomGenerator m_random;
    qint64 m_step = 0;
    QList<qint64> m_unread;  // what the trickle posted to the demo user, oldest first
};

} // namespace devserver
