#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

class AppDatabase;

// The folder membership cache of chats (folder_items).
class FolderItemDao {
public:
    explicit FolderItemDao(std::shared_ptr<AppDatabase> database);

    // In one transaction: removes the chat's rows of that organization, then
    // writes one row per folder uuid (a uuid listed twice gives one row).
    // All or nothing.
    QCoro::Task<void> setChatFolders(qint64 chatId, QStringList folderUuids, qint64 organizationId);
    // The folder uuids of the chat's rows of that organization.
    QCoro::Task<QStringList> getFolderUuidsForChat(qint64 chatId, qint64 organizationId);
    // Removes every cached membership of the folder, whatever its organization
    // (a deleted folder must never be offered again).
    QCoro::Task<void> removeFolder(QString folderUuid);
    // Removes the organization's memberships of folders not in the list (the
    // folders the server no longer has). One transaction.
    QCoro::Task<void> keepOnlyFolders(qint64 organizationId, QStringList folderUuids);

private:
    std::shared_ptr<AppDatabase> m_database;
};
