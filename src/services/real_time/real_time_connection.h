#pragma once

#include "domain/real_time_events/entities/event_entities.h"
#include "domain/real_time_events/entities/events_by_queue_id_response_entity.h"
#include "services/real_time/queue_registration.h"
#include "services/real_time/real_time_timings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DeleteQueueUseCase;
class GetEventsByQueueIdUseCase;
class HttpCancelToken;
class QTimer;
class RegisterQueueUseCase;
class UpdateOrganizationMeetingUrlUseCase;
class UpdateStreamSettingsUseCase;

// The live link of one organization: registers an event queue, long-polls it
// while active, backs off on failures (initialDelay doubling to maxDelay, plus
// jitter), registers a new queue at once when the server has dropped the old
// one, and publishes every event stamped with its organization id. A
// connection is started once; the hub replaces a stopped one. Create it with
// std::make_shared: the running loop keeps it alive until it ends.
class RealTimeConnection : public QObject, public std::enable_shared_from_this<RealTimeConnection> {
    Q_OBJECT
public:
    // The kinds the program reads, asked for at registration.
    static QStringList registeredEventTypes();

    RealTimeConnection(QString baseUrl, std::shared_ptr<RegisterQueueUseCase> registerQueue,
                       std::shared_ptr<GetEventsByQueueIdUseCase> getEvents,
                       std::shared_ptr<DeleteQueueUseCase> deleteQueue, qint64 organizationId,
                       std::shared_ptr<UpdateOrganizationMeetingUrlUseCase> updateMeetingUrl,
                       std::shared_ptr<UpdateStreamSettingsUseCase> updateStreamSettings,
                       RealTimeTimings timings = {});
    ~RealTimeConnection() override;

    // Never fails: ends once the queue is registered and polling, or once
    // registration failed (then `inactive` is emitted and the loop keeps
    // retrying the registration with its back-off).
    QCoro::Task<void> start();
    // Aborts the held poll and any back-off sleep at once, deletes the queue
    // and waits for the loop to end. Fails when deleting the queue fails
    // (Cancelled once abandonQueueDeletion() gave it up).
    QCoro::Task<void> stop();
    // Gives up a queue deletion still waiting for the server, so a stop at
    // shutdown ends, and frees what it holds, even when no answer comes.
    void abandonQueueDeletion();
    // true when the queue answers a non-blocking fetch with "success"; its events are not published.
    QCoro::Task<bool> checkConnection();

    qint64 organizationId() const { return m_organizationId; }
    const QString& baseUrl() const { return m_baseUrl; }
    const std::optional<QString>& queueId() const { return m_queueId; }
    qint64 lastEventId() const { return m_lastEventId; }
    bool isActive() const { return m_isActive; }
    // The loop is waiting out a failure (it recovers by itself).
    bool isBackingOff() const { return m_failed; }
    bool isStopped() const { return m_stopRequested; }
    // Started and not stopped: polling, backing off, or retrying its registration.
    bool isLive() const { return m_loopRunning && !m_stopRequested; }
    // Stamps this organization's id on every event of a fetched batch and
    // publishes each on its signal, in order; the poll loop's delivery step.
    void deliver(const EventsByQueueIdResponseEntity& batch);

    // The last registration's own user and user topics (empty before one).
    const QueueRegistration& registration() const { return m_registration; }
    qint64 maxStreamNameLength() const { return m_maxStreamNameLength; }
    qint64 maxStreamDescriptionLength() const { return m_maxStreamDescriptionLength; }

Q_SIGNALS:
    void connectionStatus(const ConnectionEntity& status);
    // A queue was registered: registration() holds what it said; the
    // events that follow build on it.
    void registered(qint64 organizationId);
    void typingEvent(const TypingEventPtr& event);
    void messageEvent(const MessageEventPtr& event);
    void messageFlagsEvent(const UpdateMessageFlagsEventPtr& event);
    void reactionEvent(const ReactionEventPtr& event);
    void presenceEvent(const PresenceEventPtr& event);
    void deleteMessageEvent(const DeleteMessageEventPtr& event);
    void updateMessageEvent(const UpdateMessageEventPtr& event);
    void subscriptionEvent(const SubscriptionEventPtr& event);
    void userTopicEvent(const UserTopicEventPtr& event);
    // Internal: wakes a back-off sleep or a stop waiting for the loop.
    void wake();
    void loopEnded();

private:
    QCoro::Task<void> registerQueue();
    QCoro::Task<void> pollLoop(std::shared_ptr<RealTimeConnection> self, std::exception_ptr startError);
    QCoro::Task<void> fetchAndDispatch();
    QCoro::Task<void> sleepWithJitter(std::chrono::milliseconds delay);
    std::chrono::milliseconds nextDelay(std::chrono::milliseconds delay) const;
    QCoro::Task<void> deleteOrphanQueue();
    void dispatch(const EventPtr& event);
    void emitStatus(ConnectionStatus status);
    // A start that failed hands its error on, so the first wait honours it.
    void launchLoop(std::exception_ptr startError);
    // The back-off step, never shorter than a rate limit's asked wait.
    static std::chrono::milliseconds backOff(std::chrono::milliseconds delay, const std::exception_ptr& error);

    qint64 m_organizationId;
    QString m_baseUrl;
    std::shared_ptr<RegisterQueueUseCase> m_registerQueue;
    std::shared_ptr<GetEventsByQueueIdUseCase> m_getEvents;
    std::shared_ptr<DeleteQueueUseCase> m_deleteQueue;
    std::shared_ptr<UpdateOrganizationMeetingUrlUseCase> m_updateMeetingUrl;
    std::shared_ptr<UpdateStreamSettingsUseCase> m_updateStreamSettings;
    RealTimeTimings m_timings;

    std::optional<QString> m_queueId;
    qint64 m_lastEventId = -1;
    bool m_isActive = false;
    bool m_started = false;
    bool m_stopRequested = false;
    bool m_loopRunning = false;
    bool m_failed = false;
    QueueRegistration m_registration;
    qint64 m_maxStreamNameLength = 20;
    qint64 m_maxStreamDescriptionLength = 256;
    std::shared_ptr<HttpCancelToken> m_pollCancel;
    std::shared_ptr<HttpCancelToken> m_deleteCancel;
    QTimer* m_sleepTimer;
};
