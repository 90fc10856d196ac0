/*
 * Keeps services, folders and folder items in memory for one server and turns them into the JSON
 * of the API. Folders and items sit in two flat lists joined by folderUuid; an item has no user of
 * its own, so its owner is found through its folder. Lookups return pointers into these lists for
 * editing in place, and such a pointer is good only until the list next grows or shrinks. Optional
 * overrides let a reply differ from the stored data.
 */
#include "devserver/endpoints/extension_store.h"

#include "devserver/dev_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

namespace devserver {

ExtensionStore& ExtensionStore::of(DevServer& server)
{
    // The store is created on first use as a child of the server, which makes it per server and
    // lets Qt delete it together with its parent.
    if (auto* existing = server.findChild<ExtensionStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ExtensionStore(&server);
}

ExtensionStore::ExtensionStore(QObject* parent) : QObject(parent)
{
    // The URLs are server-relative; the API layer puts the server URL in front when it builds a
    // reply.
    m_services = {
        {QString::fromLatin1(personalAccountUuid), QStringLiteral("Personal account"),
         QStringLiteral("Your profile, security and billing"), QStringLiteral("/account/"),
         QStringLiteral("/static/services/account.svg")},
        {QStringLiteral("6f1c2f4e-3d1b-4a6e-9d8e-2b6a8f0c1d01"), QStringLiteral("Calendar"),
         QStringLiteral("Meetings and shared calendars"), QStringLiteral("/calendar/"),
         QStringLiteral("/static/services/calendar.svg")},
    };
}

const ExtensionStore::Service* ExtensionStore::service(const QString& uuid) const
{
    for (const Service& entry : m_services) {
        if (entry.uuid == uuid)
            return &entry;
    }
    return nullptr;
}

qint64 ExtensionStore::now()
{
    const qint64 clock = QDateTime::currentMSecsSinceEpoch() * 1000;
    // Times strictly increase even when the millisecond clock stands still or goes back: with the
    // clock at 5000 twice, the calls return 5000 and 5001. Changes therefore keep their order by
    // time.
    m_lastTime = clock > m_lastTime ? clock : m_lastTime + 1;
    return m_lastTime;
}

QString ExtensionStore::formatTime(qint64 microseconds)
{
    // QDateTime holds milliseconds, so it supplies the text down to the second and the six-digit
    // fraction is added by hand. 1500000 gives "1970-01-01T00:00:01." and then "500000".
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(microseconds / 1000, Qt::UTC);
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.")) + QStringLiteral("%1").arg(microseconds % 1000000, 6, 10, QLatin1Char('0'))
        + QStringLiteral("+00:00");
}

QString ExtensionStore::newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

ExtensionStore::Folder& ExtensionStore::addFolder(qint64 userId, const QString& title, qint64 colour,
                                                  const QString& systemType, const QString& uuid)
{
    Folder folder;
    folder.uuid = uuid.isEmpty() ? newUuid() : uuid;
    folder.userId = userId;
    folder.title = title;
    folder.backgroundColorValue = colour;
    folder.systemType = systemType;
    // A single now() makes both times equal for a new folder.
    folder.createdAt = folder.updatedAt = now();
    m_folders.append(folder);
    return m_folders.last();
}

ExtensionStore::Item* ExtensionStore::addItem(const QString& folderUuid, qint64 chatId,
                                              std::optional<qint64> orderIndex, bool allowDuplicate,
                                              const QString& uuid)
{
    if (!allowDuplicate) {
        // Only the pair of folder and chat must be unique. The folder's existence isn't checked
        // here; the caller has to do that first.
        for (const Item& existing : m_items) {
            if (existing.folderUuid == folderUuid && existing.chatId == chatId)
                return nullptr;
        }
    }
    Item item;
    item.uuid = uuid.isEmpty() ? newUuid() : uuid;
    item.folderUuid = folderUuid;
    item.chatId = chatId;
    item.orderIndex = orderIndex;
    item.createdAt = item.updatedAt = now();
    m_items.append(item);
    return &m_items.last();
}

ExtensionStore::Folder* ExtensionStore::folder(qint64 userId, const QString& uuid)
{
    for (Folder& folder : m_folders) {
        if (folder.uuid == uuid && folder.userId == userId)
            return &folder;
    }
    return nullptr;
}

QList<ExtensionStore::Folder> ExtensionStore::folders(qint64 userId) const
{
    // The result holds copies, so changing them doesn't alter the store; folder() gives the
    // editable entry.
    QList<Folder> found;
    for (const Folder& folder : m_folders) {
        if (folder.userId == userId)
            found << folder;
    }
    return found;
}

bool ExtensionStore::removeFolder(qint64 userId, const QString& uuid)
{
    // The owner is checked here because the removals below match on the uuid alone, which relies
    // on folder uuids being unique across users.
    if (!folder(userId, uuid))
        return false;
    m_folders.removeIf([&](const Folder& folder) { return folder.uuid == uuid; });
    // Items go with their folder; left behind, they would still be found by items() for that uuid.
    m_items.removeIf([&](const Item& item) { return item.folderUuid == uuid; });
    return true;
}

ExtensionStore::Item* ExtensionStore::item(const QString& folderUuid, const QString& uuid)
{
    for (Item& item : m_items) {
        if (item.uuid == uuid && item.folderUuid == folderUuid)
            return &item;
    }
    return nullptr;
}

QList<ExtensionStore::Item> ExtensionStore::items(const QString& folderUuid) const
{
    QList<Item> found;
    for (const Item& item : m_items) {
        if (item.folderUuid == folderUuid)
            found << item;
    }
    return found;
}

QList<ExtensionStore::Item> ExtensionStore::itemsOfUser(qint64 userId) const
{
    QList<Item> found;
    for (const Item& item : m_items) {
        for (const Folder& folder : m_folders) {
            if (folder.uuid == item.folderUuid && folder.userId == userId) {
                found << item;
                // One matching folder is enough; stopping here keeps an item from being listed
                // twice.
                break;
            }
        }
    }
    return found;
}

bool ExtensionStore::removeItem(const QString& folderUuid, const QString& uuid)
{
    return m_items.removeIf([&](const Item& item) { return item.uuid == uuid && item.folderUuid == folderUuid; }) > 0;
}

QJsonValue ExtensionStore::folderJson(const Folder& folder) const
{
    QJsonArray unread;
    for (qint64 id : folder.unreadMessages)
        unread.append(id);
    QJsonObject object{{QStringLiteral("uuid"), folder.uuid},
                       {QStringLiteral("created_at"), formatTime(folder.createdAt)},
                       {QStringLiteral("updated_at"), formatTime(folder.updatedAt)},
                       {QStringLiteral("title"), folder.title},
                       {QStringLiteral("background_color_value"), folder.backgroundColorValue},
                       {QStringLiteral("unread_messages"), unread},
                       {QStringLiteral("system_type"), folder.systemType}};
    // An unset override keeps the stored value, an Undefined one drops the key, and any other,
    // null included, replaces the value. itemJson treats pinned_at the same way.
    if (folder.systemTypeOverride) {
        if (folder.systemTypeOverride->isUndefined())
            object.remove(QStringLiteral("system_type"));
        else
            object.insert(QStringLiteral("system_type"), *folder.systemTypeOverride);
    }
    return object;
}

QJsonValue ExtensionStore::itemJson(const Item& item) const
{
    QJsonObject object{{QStringLiteral("uuid"), item.uuid},
                       {QStringLiteral("folder_uuid"), item.folderUuid},
                       {QStringLiteral("chat_id"), item.chatId},
                       {QStringLiteral("order_index"), item.orderIndex ? QJsonValue(*item.orderIndex) : QJsonValue()},
                       {QStringLiteral("pinned_at"),
                        item.pinnedAt ? QJsonValue(formatTime(*item.pinnedAt)) : QJsonValue()},
                       {QStringLiteral("created_at"), formatTime(item.createdAt)},
                       {QStringLiteral("updated_at"), formatTime(item.updatedAt)}};
    if (item.pinnedAtOverride) {
        if (item.pinnedAtOverride->isUndefined())
            object.remove(QStringLiteral("pinned_at"));
        else
            object.insert(QStringLiteral("pinned_at"), *item.pinnedAtOverride);
    }
    return object;
}

QByteArray ExtensionStore::replyText(const QJsonValue& value) const
{
    // Only arrays and objects can be written; any other value would come out as an empty object.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    QByteArray text = document.toJson(QJsonDocument::Compact);
    if (chatIdsAsFractions) {
        // Rewrites the finished text, since QJsonDocument writes a whole number without a
        // fraction: "chat_id":12, becomes "chat_id":12.0, with the sign and the following comma or
        // brace kept. A null doesn't match.
        static const QRegularExpression integral(QStringLiteral("\"chat_id\":(-?\\d+)([,}])"));
        text = QString::fromUtf8(text).replace(integral, QStringLiteral("\"chat_id\":\\1.0\\2")).toUtf8();
    }
    return text;
}

} // namespace devserver
