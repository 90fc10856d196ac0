#pragma once

#include <QDBusAbstractInterface>
#include <QString>

// The notification server's two signals as members: connecting to one asks
// the bus for it, and the bus's arguments arrive typed.
class NotificationServerSignals : public QDBusAbstractInterface {
    Q_OBJECT
public:
    NotificationServerSignals(const QString& service, const QString& path, const char* interface,
                              const QDBusConnection& bus, QObject* parent)
        : QDBusAbstractInterface(service, path, interface, bus, parent)
    {
    }

Q_SIGNALS:
    // The user chose an action; "default" is a click on the notification.
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};
