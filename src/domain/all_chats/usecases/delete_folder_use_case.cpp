/*
 * Forwards a folder deletion to the repository.
 */
#include "domain/all_chats/usecases/delete_folder_use_case.h"

#include "domain/all_chats/repositories/folder_repository.h"
#include "domain/all_chats/entities/delete_folder_entity.h"

DeleteFolderUseCase::DeleteFolderUseCase(std::shared_ptr<FolderRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<void> DeleteFolderUseCase::call(DeleteFolderEntity folder)
{
    // Awaiting, rather than just starting the call, lets a repository exception reach the caller.
    co_await m_repository->deleteFolder(std::move(folder));
}
