/*
 * Fetches an organization's folders through the folder repository.
 */
#include "domain/all_chats/usecases/get_folders_use_case.h"

#include "domain/all_chats/repositories/folder_repository.h"
#include "domain/all_chats/entities/folder_entity.h"

GetFoldersUseCase::GetFoldersUseCase(std::shared_ptr<FolderRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<QList<FolderEntity>> GetFoldersUseCase::call(qint64 organizationId)
{
    // This is more than a read: by its contract the repository also replaces that organization's
    // mirror rows.
    co_return co_await m_repository->getFolders(organizationId);
}
