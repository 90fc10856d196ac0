#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

class FolderItemDao;

// The cache of the folders each chat belongs to.
class FolderMembershipLocalDataSource {
public:
    explicit FolderMembershipLocalDataSource(std::shared_ptr<FolderItemDao> dao);

    QCoro::Task<QStringList> getFolderUuidsForChat(qint64 chatId, qint64 organizationId);
    QCoro::Task<void> setChatFolders(qint64 chatId, QStringList folderUuids, qint64 organizationId);
    // Forgets every chat's membership of a deleted folder.
    QCoro::Task<void> removeFolder(QString folderUuid);
    // Forgets the organization's memberships of folders outside the list.
    QCoro::Task<void> keepOnlyFolders(qint64 organizationId, QStringList folderUuids);

private:
    std::shared_ptr<FolderItemDao> m_dao;
};
