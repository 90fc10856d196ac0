#pragma once

#include "services/notifications/desktop_notification_facility.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <optional>

// Desktop notifications through the session bus's notification server
// (org.freedesktop.Notifications). Remembers, in memory, the server's id and
// the payload of every notification it showed, until the server reports it
// closed. Without a server, registration succeeds with one warning and
// nothing is shown.
class DbusNotificationFacility : public QObject, public DesktopNotificationFacility {
    Q_OBJECT
public:
    static constexpr auto serviceName = "org.freedesktop.Notifications";
    static constexpr auto objectPath = "/org/freedesktop/Notifications";
    static constexpr auto interfaceName = "org.freedesktop.Notifications";
    // The desktop entry (without ".desktop") the server may take the icon from.
    static constexpr auto desktopEntry = "halvory";

    explicit DbusNotificationFacility(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    QCoro::Task<void> initialize(Registration registration, TapHandler onTap) override;
    bool isInitialized() const override { return m_initialized; }
    bool canShow() const override { return m_hasServer; }
    QCoro::Task<void> show(NotificationKey key, QString title, QString body, QString payload) override;
    void close(const NotificationKey& key) override;
    void closeOrganization(qint64 organizationId) override;

    // A server answered the registration's probe.
    bool hasServer() const { return m_hasServer; }
    qsizetype shownCount() const { return m_shown.size(); }

private:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

    struct Shown {
        uint serverId = 0;
        QString payload;
    };

    QCoro::Task<bool> probeServer();
    void sendClose(uint serverId);
    std::optional<NotificationKey> keyOf(uint serverId) const;

    QDBusConnection m_bus;
    Registration m_registration;
    TapHandler m_onTap;
    bool m_initialized = false;
    bool m_hasServer = false;
    QHash<NotificationKey, Shown> m_shown;
    // Shown requests still waiting for the server, and those closed meanwhile.
    QSet<NotificationKey> m_pending;
    QSet<NotificationKey> m_closedWhilePending;
};
