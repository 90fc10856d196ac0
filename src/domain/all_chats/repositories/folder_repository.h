#pragma once

#include <QCoro/QCoroTask>
#include <QList>

struct CreateFolderEntity;
struct DeleteFolderEntity;
struct FolderEntity;
struct UpdateFolderEntity;

// The chat folders: the server first, then the local mirror.
class FolderRepository {
public:
    virtual ~FolderRepository() = default;

    // The server's folders in its order; the mirror rows of that organization are replaced.
    virtual QCoro::Task<QList<FolderEntity>> getFolders(qint64 organizationId) = 0;
    virtual QCoro::Task<FolderEntity> addFolder(CreateFolderEntity folder) = 0;
    virtual QCoro::Task<FolderEntity> updateFolder(UpdateFolderEntity folder) = 0;
    virtual QCoro::Task<void> deleteFolder(DeleteFolderEntity folder) = 0;
};
