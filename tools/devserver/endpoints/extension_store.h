#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class DevServer;

namespace devserver {

// The extension API's in-memory data ("/halvory/v1/"): the service
// catalogue, each user's folders and the folder items (chats placed in
// folders, with their pins). It never invents the "all" folder: the client
// creates it. Times are microseconds since the epoch, written as ISO 8601
// with microseconds and an offset. Tests reach it with of(server) to seed
// data and to switch on faults.
class ExtensionStore : public QObject {
    Q_OBJECT
public:
    static constexpr auto personalAccountUuid = "00000000-0000-0000-0000-000000000001";

    struct Service {
        QString uuid;
        QString name;
        QString description;
        QString serviceUrl;  // a path ("/...") is served under the server's URL
        QString icon;
    };

    struct Folder {
        QString uuid;
        qint64 userId = 0;
        QString title;
        qint64 backgroundColorValue = 0;
        QList<qint64> unreadMessages;
        QString systemType;
        qint64 createdAt = 0;
        qint64 updatedAt = 0;
        // Fault: written in place of "system_type"; undefined removes the key.
        std::optional<QJsonValue> systemTypeOverride;
    };

    struct Item {
        QString uuid;
        QString folderUuid;
        qint64 chatId = 0;
        std::optional<qint64> orderIndex;
        std::optional<qint64> pinnedAt;
        qint64 createdAt = 0;
        qint64 updatedAt = 0;
        // Fault: written in place of "pinned_at"; undefined removes the key.
        std::optional<QJsonValue> pinnedAtOverride;
    };

    // The store of that server, made on first use.
    static ExtensionStore& of(DevServer& server);

    explicit ExtensionStore(QObject* parent = nullptr);

    QList<Service>& services() { return m_services; }
    const Service* service(const QString& uuid) const;

    // Seeding; an empty uuid gets a random one.
    Folder& addFolder(qint64 userId, const QString& title, qint64 colour, const QString& systemType,
                      const QString& uuid = {});
    // A second item for a chat already in the folder is refused unless
    // allowDuplicate (the fault "duplicate items for one chat").
    Item* addItem(const QString& folderUuid, qint64 chatId, std::optional<qint64> orderIndex = std::nullopt,
                  bool allowDuplicate = false, const QString& uuid = {});

    Folder* folder(qint64 userId, const QString& uuid);
    QList<Folder> folders(qint64 userId) const;
    bool removeFolder(qint64 userId, const QString& uuid);
    Item* item(const QString& folderUuid, const QString& uuid);
    QList<Item> items(const QString& folderUuid) const;
    QList<Item> itemsOfUser(qint64 userId) const;
    bool removeItem(const QString& folderUuid, const QString& uuid);

    // Fault: every "chat_id" written as a fraction ("12.0").
    bool chatIdsAsFractions = false;
    // Fault: the services list answered with this text instead.
    std::optional<QByteArray> servicesReplyOverride;

    // A strictly increasing clock, so every change bumps updated_at.
    qint64 now();
    static QString formatTime(qint64 microseconds);
    static QString newUuid();

    QJsonValue folderJson(const Folder& folder) const;
    QJsonValue itemJson(const Item& item) const;
    // Compact JSON text of a reply, with the fraction fault applied.
    QByteArray replyText(const QJsonValue& value) const;

private:
    QList<Service> m_services;
    QList<Folder> m_folders;
    QList<Item> m_items;
    qint64 m_lastTime = 0;
};

} // namespace devserver
