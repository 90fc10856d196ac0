/*
 * Shows notifications through the desktop's D-Bus notification server and ties the server's
 * numeric ids to the program's own keys. initialize comes first: it probes for a server and
 * subscribes to its signals, and without a server show returns quietly. An id is known only once
 * the server replies, so a key is pending until then and moves to the shown map afterwards. Taps
 * and closings arrive by id and are traced back to a key through that map.
 */
#include "services/notifications/dbus_notification_facility.h"

#include "core/errors/state_error.h"
#include "services/notifications/notification_server_signals.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <QtDebug>

namespace {

QDBusMessage serverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(DbusNotificationFacility::serviceName),
                                          QString::fromLatin1(DbusNotificationFacility::objectPath),
                                          QString::fromLatin1(DbusNotificationFacility::interfaceName), method);
}

// A QVariantMap is sent as a{sv}, the type Notify expects for its hints.
QVariantMap notificationHints()
{
    return {{QStringLiteral("desktop-entry"), QString::fromLatin1(DbusNotificationFacility::desktopEntry)},
            {QStringLiteral("category"), QStringLiteral("im.received")},
            // The program plays its own sound.
            {QStringLiteral("suppress-sound"), true}};
}

// Notification servers read a small markup subset (bold, italic, links,
// images) in the body and some in the title too: a name from a server must
// show as written, never as markup, so both are escaped.
QString escapedForMarkup(const QString& text)
{
    // toHtmlEscaped leaves the single quote alone, so it is replaced separately. This must come
    // second, or the "&" of "&#39;" would itself be escaped.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

} // namespace

DbusNotificationFacility::DbusNotificationFacility(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

QCoro::Task<void> DbusNotificationFacility::initialize(Registration registration, TapHandler onTap)
{
    m_registration = std::move(registration);
    m_onTap = std::move(onTap);
    m_hasServer = co_await probeServer();
    m_initialized = true;
    if (!m_hasServer)
        co_return;
    // Parented to this object, so the subscription ends with it.
    auto* server = new NotificationServerSignals(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                                                 interfaceName, m_bus, this);
    connect(server, &NotificationServerSignals::ActionInvoked, this, &DbusNotificationFacility::onActionInvoked);
    connect(server, &NotificationServerSignals::NotificationClosed, this,
            &DbusNotificationFacility::onNotificationClosed);
}

QCoro::Task<bool> DbusNotificationFacility::probeServer()
{
    if (!m_bus.isConnected()) {
        qWarning("Desktop notifications are off: no session bus");
        co_return false;
    }
    // Asking for the server's identity also starts a server the bus can activate.
    QDBusPendingCall call = m_bus.asyncCall(serverCall(QStringLiteral("GetServerInformation")));
    const QDBusMessage reply = co_await call;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qWarning("Desktop notifications are off: %s", qUtf8Printable(reply.errorMessage()));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> DbusNotificationFacility::show(NotificationKey key, QString title, QString body, QString payload)
{
    if (!m_hasServer)
        co_return;
    const auto previous = m_shown.constFind(key);
    // A key already on screen is updated in place under its old id; 0 asks the server for a new
    // notification.
    const uint replacesId = previous == m_shown.cend() ? 0u : previous->serverId;
    QDBusMessage message = serverCall(QStringLiteral("Notify"));
    // The order and the types must match Notify's signature: name, replaced id, icon, title, body,
    // actions, hints, timeout. Actions are pairs of key and label, where "default" stands for a
    // click on the notification itself. A timeout of -1 leaves the duration to the server.
    message << m_registration.appName << replacesId << QString() << escapedForMarkup(title) << escapedForMarkup(body)
            << QStringList{QStringLiteral("default"), QString()} << notificationHints() << qint32(-1);
    // Marked before the wait, so a close() that runs during the suspension can see that an answer
    // is still due.
    m_pending.insert(key);
    QDBusPendingCall call = m_bus.asyncCall(message);
    const QDBusMessage reply = co_await call;
    // Cleared before the reply is examined, so a refused notification does not stay pending.
    m_pending.remove(key);
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty())
        throw StateError(QStringLiteral("The notification server refused the notification: ") + reply.errorMessage());
    const uint serverId = reply.arguments().constFirst().toUInt();
    // remove() returns true only if the key was there, so this both tests and uses up the mark
    // left by close().
    if (m_closedWhilePending.remove(key)) {
        // Read or deleted before the server answered.
        sendClose(serverId);
        co_return;
    }
    m_shown.insert(key, Shown{serverId, payload});
}

void DbusNotificationFacility::close(const NotificationKey& key)
{
    // There is no return here, because a key can be pending and shown at once while an update is
    // under way. The old id is then closed now and the new one when the reply comes.
    if (m_pending.contains(key))
        m_closedWhilePending.insert(key);
    const auto found = m_shown.constFind(key);
    if (found == m_shown.cend())
        return;
    // Copied first, since erasing invalidates the iterator. With the entry gone, the server's own
    // closed signal for this id finds no key and changes nothing.
    const uint serverId = found->serverId;
    m_shown.erase(found);
    sendClose(serverId);
}

void DbusNotificationFacility::closeOrganization(qint64 organizationId)
{
    // The keys are collected first because close() erases from the map being walked. A key that is
    // both shown and pending is listed twice; the second close() finds no shown entry and sends
    // nothing.
    QList<NotificationKey> keys;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (it.key().organizationId == organizationId)
            keys.append(it.key());
    }
    for (const NotificationKey& key : m_pending) {
        if (key.organizationId == organizationId)
            keys.append(key);
    }
    for (const NotificationKey& key : std::as_const(keys))
        close(key);
}

void DbusNotificationFacility::sendClose(uint serverId)
{
    QDBusMessage message = serverCall(QStringLiteral("CloseNotification"));
    message << serverId;
    // The reply is not awaited, so callers need not be coroutines.
    m_bus.asyncCall(message);
}

// A linear scan, since the map is ordered for lookup by key and ids come only from the server's
// signals.
std::optional<NotificationKey> DbusNotificationFacility::keyOf(uint serverId) const
{
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (it->serverId == serverId)
            return it.key();
    }
    return std::nullopt;
}

void DbusNotificationFacility::onActionInvoked(uint id, const QString& actionKey)
{
    if (actionKey != QLatin1String("default"))
        return;
    // The signal can concern another program's notification, whose id has no key here.
    const std::optional<NotificationKey> key = keyOf(id);
    if (!key || !m_onTap)
        return;
    // The payload is copied before the handler runs, as the handler may close this notification
    // and erase its entry.
    const QString payload = m_shown.value(*key).payload;
    m_onTap(payload);
}

void DbusNotificationFacility::onNotificationClosed(uint id, uint)
{
    // Forgetting the id makes a later show() for the same key start a new notification instead of
    // replacing a vanished one.
    if (const std::optional<NotificationKey> key = keyOf(id))
        m_shown.remove(*key);
}
