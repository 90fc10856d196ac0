#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

struct PinnedChatEntity;

// The chats pinned within each folder (folder items that carry a pin time).
class PinnedChatsRepository {
public:
    virtual ~PinnedChatsRepository() = default;

    // The folder's pins in the server's order (not sorted by order index).
    virtual QCoro::Task<QList<PinnedChatEntity>> getPinnedChats(QString folderUuid) = 0;
    // Pins the chat in the folder, placing it there first when needed.
    virtual QCoro::Task<void> pinChat(qint64 chatId, QString folderUuid) = 0;
    // Unpins the chat; it stays a member of the folder. Nothing is sent when
    // the folder does not hold the chat.
    virtual QCoro::Task<void> unpinChat(qint64 chatId, QString folderUuid) = 0;
    virtual QCoro::Task<void> updatePinnedChatOrder(QString folderItemUuid, QString folderUuid, qint64 orderIndex) = 0;
};
