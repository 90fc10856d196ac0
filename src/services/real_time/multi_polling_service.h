#pragma once

#include "domain/real_time_events/entities/event_entities.h"
#include "services/real_time/queue_registration.h"
#include "services/real_time/real_time_timings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class AsyncMutex;
class GetAllOrganizationsUseCase;
class GetCsrftokenUseCase;
class GetSessionIdUseCase;
class GetTokenUseCase;
class RealTimeConnection;
class RealTimeConnectionFactory;
class UpdateOrganizationMeetingUrlUseCase;
class UpdateStreamSettingsUseCase;

// The one app-wide real-time hub: at most one live connection per
// organization, republished on ten app-wide signals (events carry the
// organization id their connection stamped). The operations on one
// organization run one after another, so add, ensure and close never leave two
// live connections; organizations are handled independently of each other.
class MultiPollingService : public QObject {
    Q_OBJECT
public:
    MultiPollingService(std::shared_ptr<GetAllOrganizationsUseCase> getAllOrganizations,
                        std::shared_ptr<GetTokenUseCase> getToken, std::shared_ptr<GetCsrftokenUseCase> getCsrftoken,
                        std::shared_ptr<GetSessionIdUseCase> getSessionId,
                        std::shared_ptr<RealTimeConnectionFactory> connectionFactory,
                        std::shared_ptr<UpdateOrganizationMeetingUrlUseCase> updateMeetingUrl,
                        std::shared_ptr<UpdateStreamSettingsUseCase> updateStreamSettings,
                        RealTimeTimings timings = {});
    ~MultiPollingService() override;

    // A connection for every signed-in organization, all started together;
    // one failing organization never keeps the others from starting. The first
    // failure is passed on after all were handled.
    QCoro::Task<void> init();
    // Nothing when the organization already has a live connection; otherwise
    // a new one replaces (and stops) the old entry and is started.
    QCoro::Task<void> addConnection(qint64 organizationId, QString baseUrl);
    // Replaces a missing, stopped or failed connection. One that is backing
    // off recovers by itself and is left alone.
    QCoro::Task<void> ensureConnection(qint64 organizationId, QString baseUrl);
    QCoro::Task<void> ensureAllConnections();
    // Removes the entry, then stops it (a failed queue deletion is passed on).
    QCoro::Task<void> closeConnection(qint64 organizationId);
    // Stops the connection but keeps the entry (the log view's "Delete").
    QCoro::Task<void> deleteConnection(qint64 organizationId);
    // The end of the process, while the event loop still runs: every entry
    // is removed and stopped together, each queue deletion given up after the
    // shutdown grace. Never fails.
    QCoro::Task<void> closeAll();

    const std::map<qint64, std::shared_ptr<RealTimeConnection>>& connections() const { return m_connections; }
    std::shared_ptr<RealTimeConnection> connection(qint64 organizationId) const;
    // The registration of the organization's connection; none without one.
    std::optional<QueueRegistration> registration(qint64 organizationId) const;

Q_SIGNALS:
    void connectionStatus(const ConnectionEntity& status);
    // The organization's connection registered a queue (registration() now
    // says what it listed), or was closed for good by closeConnection.
    void queueRegistered(qint64 organizationId);
    void connectionClosed(qint64 organizationId);
    void typingEvent(const TypingEventPtr& event);
    void messageEvent(const MessageEventPtr& event);
    void messageFlagsEvent(const UpdateMessageFlagsEventPtr& event);
    void reactionEvent(const ReactionEventPtr& event);
    void presenceEvent(const PresenceEventPtr& event);
    void deleteMessageEvent(const DeleteMessageEventPtr& event);
    void updateMessageEvent(const UpdateMessageEventPtr& event);
    void subscriptionEvent(const SubscriptionEventPtr& event);
    void userTopicEvent(const UserTopicEventPtr& event);

private:
    struct AuthorizedOrganization {
        qint64 id;
        QString baseUrl;
    };
    QCoro::Task<std::vector<AuthorizedOrganization>> fetchAuthorizedOrganizations();
    QCoro::Task<bool> isAuthorized(QString baseUrl);
    QCoro::Task<void> forEachOrganization(bool ensure);
    AsyncMutex& lockFor(qint64 organizationId);
    QCoro::Task<void> addLocked(qint64 organizationId, QString baseUrl);
    QCoro::Task<void> closeLocked(qint64 organizationId);
    void forward(RealTimeConnection* connection);

    std::shared_ptr<GetAllOrganizationsUseCase> m_getAllOrganizations;
    std::shared_ptr<GetTokenUseCase> m_getToken;
    std::shared_ptr<GetCsrftokenUseCase> m_getCsrftoken;
    std::shared_ptr<GetSessionIdUseCase> m_getSessionId;
    std::shared_ptr<RealTimeConnectionFactory> m_connectionFactory;
    std::shared_ptr<UpdateOrganizationMeetingUrlUseCase> m_updateMeetingUrl;
    std::shared_ptr<UpdateStreamSettingsUseCase> m_updateStreamSettings;
    RealTimeTimings m_timings;
    std::map<qint64, std::shared_ptr<RealTimeConnection>> m_connections;
    std::map<qint64, std::unique_ptr<AsyncMutex>> m_locks;
};
