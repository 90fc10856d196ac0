#pragma once

#include "domain/all_chats/repositories/folder_repository.h"

#include <memory>
#include <optional>

class FolderLocalDataSource;
class FolderMembershipLocalDataSource;
class FoldersRemoteDataSource;

// Server first; the local mirror is written only after the server answered.
// A mirror write that fails then goes to the debug inspection hook and does
// not fail the operation: the server has already changed, the mirror is never
// read back, and a reported failure would make the user retry (and, for a
// new folder, create it twice). Deleting a folder, or a folder missing from a
// fetched list, also drops the per-chat membership cache of that folder.
// Written changes are mirrored under the organization the repository was made
// for, else the one selected when the change began.
class FolderRepositoryImpl : public FolderRepository {
public:
    FolderRepositoryImpl(std::shared_ptr<FolderLocalDataSource> local, std::shared_ptr<FoldersRemoteDataSource> remote,
                         std::shared_ptr<FolderMembershipLocalDataSource> membership,
                         std::optional<qint64> organizationId = std::nullopt);

    QCoro::Task<QList<FolderEntity>> getFolders(qint64 organizationId) override;
    QCoro::Task<FolderEntity> addFolder(CreateFolderEntity folder) override;
    QCoro::Task<FolderEntity> updateFolder(UpdateFolderEntity folder) override;
    QCoro::Task<void> deleteFolder(DeleteFolderEntity folder) override;

private:
    std::shared_ptr<FolderLocalDataSource> m_local;
    std::shared_ptr<FoldersRemoteDataSource> m_remote;
    std::shared_ptr<FolderMembershipLocalDataSource> m_membership;
    std::optional<qint64> m_organizationId;
};
