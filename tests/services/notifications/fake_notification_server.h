#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification server on the session bus (its own connection), recording
// every call and emitting its two signals on demand. Tests run inside a
// private bus (scripts/test runs them under dbus-run-session).
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notify {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;
    };

    FakeNotificationServer();
    ~FakeNotificationServer() override;

    // Takes the well-known name; false when the bus is missing or the name is taken.
    bool start();

    void invokeAction(uint id, const QString& actionKey);
    void reportClosed(uint id, uint reason = 2);

    QList<Notify> notifies;
    QList<uint> closes;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    uint m_nextId = 100;
    bool m_registered = false;
};
