/*
 * Answers notification calls over D-Bus and keeps them for a test to read. Once start() has
 * succeeded, the bus delivers calls to the Notify and CloseNotification slots, which fill notifies
 * and closes; invokeAction and reportClosed send signals the other way. The connection is its own,
 * so traffic with the tested code really crosses the bus.
 */
#include "fake_notification_server.h"

#include <QDBusConnectionInterface>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

// The connection name is fixed, so only one instance should live at a time; the destructor gives
// the name free for the next.
FakeNotificationServer::FakeNotificationServer()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notification-server")))
{
}

FakeNotificationServer::~FakeNotificationServer()
{
    if (m_registered) {
        m_bus.unregisterObject(kPath);
        m_bus.unregisterService(kService);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
}

bool FakeNotificationServer::start()
{
    if (!m_bus.isConnected())
        return false;
    // The object goes up before the service name, so a client that sees the name also finds the
    // object.
    if (!m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
        return false;
    m_registered = m_bus.registerService(kService);
    return m_registered;
}

void FakeNotificationServer::invokeAction(uint id, const QString& actionKey)
{
    Q_EMIT ActionInvoked(id, actionKey);
}

void FakeNotificationServer::reportClosed(uint id, uint reason)
{
    Q_EMIT NotificationClosed(id, reason);
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout)
{
    // A new notification gets the next number, 100 and then 101; one that replaces 100 keeps 100
    // and uses up no number.
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    notifies.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closes.append(id);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

// Qt sends the returned string first and then the reference parameters as further results of the
// same D-Bus reply.
QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}
