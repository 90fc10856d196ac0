#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

struct FolderItemEntity;

// Which folders hold which chats (the system folder holds all implicitly).
class FolderMembershipRepository {
public:
    virtual ~FolderMembershipRepository() = default;

    // The items of all folders, in the server's order; nothing is cached.
    virtual QCoro::Task<QList<FolderItemEntity>> getAllFoldersItems() = 0;
    // The uuids of the non-system folders that hold the chat, in the server's
    // order; answered from the per-chat cache when it holds any.
    virtual QCoro::Task<QStringList> getFolderIdsForChat(qint64 chatId) = 0;
    // Adds the chat to the wanted non-system folders and removes it from the
    // others, then rewrites its cache.
    virtual QCoro::Task<void> setFoldersForChat(qint64 chatId, QStringList folderUuids) = 0;
};
