#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>

class DevServer;
class QRandomGenerator;
class QTimer;

namespace devserver {

class DemoApiClient;
struct ChatMessage;

// The clock of an organization's simulated activity: every interval one
// step, whose content the organization's own trickle decides. Colleagues'
// requests go through the server's API as another client's would.
class Trickle : public QObject {
    Q_OBJECT
public:
    // Starts only when there is someone to be active.
    void start();
    void stop();
    bool isActive() const;

    // One step, as the timer runs it.
    virtual void tick() = 0;

protected:
    Trickle(DevServer& server, std::chrono::milliseconds interval, QObject* parent);

    virtual bool hasActors() const = 0;
    DevServer& server() const { return m_server; }
    DemoApiClient& api() const { return *m_api; }
    // The message's sender moves it alone to one of `topics` other than its own.
    void moveToAnotherTopic(const ChatMessage& message, QStringList topics, QRandomGenerator& random);

private:
    DevServer& m_server;
    DemoApiClient* m_api;
    QTimer* m_timer;
};

} // namespace devserver
