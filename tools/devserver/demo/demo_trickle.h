#pragma once

#include "devserver/demo/demo_organization.h"
#include "devserver/demo/trickle.h"
#include "devserver/dev_chat_store.h"

namespace devserver {

// Keeps the demo organization alive: every interval one colleague posts a
// short message in a channel topic (every third one in a new topic), starts typing to the demo user, sends
// the demo user the direct message they were typing, goes idle or comes
// back, edits a message, or moves one to another topic. Messages go through
// the same store and event hooks as the endpoints; typing, presence, edits
// and moves are the colleagues' own requests to the API (POST "/typing",
// POST "/users/me/presence", PATCH "/messages/{id}"), so every registered
// event queue receives them as a client's would.
class DemoTrickle : public Trickle {
    Q_OBJECT
public:
    DemoTrickle(DevServer& server, DemoOrganization demo, std::chrono::milliseconds interval,
                QObject* parent = nullptr);

    // One step of the cycle, as the timer runs it.
    void tick() override;

protected:
    bool hasActors() const override { return !m_demo.colleagues().isEmpty(); }

private:
    void postInChannel();
    void startTyping();
    void postDirect();
    void changePresence();
    void editMessage();
    void moveMessage();
    // The newest channel message of a colleague; nothing when there is none.
    const ChatMessage* newestColleagueMessage() const;
    QString phrase(const DemoOrganization::Person& person);
    const DemoOrganization::Person& anyColleague();

    DemoOrganization m_demo;
    std::chrono::milliseconds m_typingTime;
    qint64 m_step = 0;
    qint64 m_typist = 0;  // the colleague typing to the demo user, 0 when none
    qint64 m_channelPosts = 0;
};

} // namespace devserver
