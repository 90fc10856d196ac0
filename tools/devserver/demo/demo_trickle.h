#pragma once

#include "devserver/demo/demo_organization.h"

#include <QObject>
#include <chrono>

class DevServer;
class QTimer;

namespace devserver {

// Keeps the demo organization alive: every interval one colleague posts a
// short message in a channel topic, starts typing to the demo user, or
// sends the demo user the direct message they were typing. Messages and
// typing notices go through the same store and event hooks as the
// endpoints, so every registered event queue receives them.
class DemoTrickle : public QObject {
    Q_OBJECT
public:
    DemoTrickle(DevServer& server, DemoOrganization demo, std::chrono::milliseconds interval,
                QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const;

    // One step of the cycle, as the timer runs it.
    void tick();

private:
    void postInChannel();
    void startTyping();
    void postDirect();
    QString phrase(const DemoOrganization::Person& person);
    const DemoOrganization::Person& anyColleague();

    DevServer& m_server;
    DemoOrganization m_demo;
    QTimer* m_timer;
    std::chrono::milliseconds m_typingTime;
    qint64 m_step = 0;
    qint64 m_typist = 0;  // the colleague typing to the demo user, 0 when none
};

} // namespace devserver
