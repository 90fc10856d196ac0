#pragma once

#include "domain/all_chats/repositories/folder_membership_repository.h"

#include <memory>
#include <optional>

class FolderItemsRemoteDataSource;
class FolderMembershipLocalDataSource;
class FoldersRemoteDataSource;

// Membership lives on the server as folder items; the folders that hold a
// chat are cached per chat (under the organization it was made for, else the
// selected one, -1 when none).
// The system folder is never given or stripped of an item.
class FolderMembershipRepositoryImpl : public FolderMembershipRepository {
public:
    FolderMembershipRepositoryImpl(std::shared_ptr<FolderItemsRemoteDataSource> items,
                                   std::shared_ptr<FoldersRemoteDataSource> folders,
                                   std::shared_ptr<FolderMembershipLocalDataSource> cache,
                                   std::optional<qint64> organizationId = std::nullopt);

    QCoro::Task<QList<FolderItemEntity>> getAllFoldersItems() override;
    QCoro::Task<QStringList> getFolderIdsForChat(qint64 chatId) override;
    QCoro::Task<void> setFoldersForChat(qint64 chatId, QStringList folderUuids) override;

private:
    // The uuids of the server's non-system folders, in its order.
    QCoro::Task<QStringList> createdFolderUuids();

    std::shared_ptr<FolderItemsRemoteDataSource> m_items;
    std::shared_ptr<FoldersRemoteDataSource> m_folders;
    std::shared_ptr<FolderMembershipLocalDataSource> m_cache;
    std::optional<qint64> m_organizationId;
};
