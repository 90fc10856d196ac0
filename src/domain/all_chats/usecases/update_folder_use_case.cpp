/*
 * Forwards a folder's new title and colour to the repository and returns the folder it gives back.
 */
#include "domain/all_chats/usecases/update_folder_use_case.h"

#include "domain/all_chats/repositories/folder_repository.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"

UpdateFolderUseCase::UpdateFolderUseCase(std::shared_ptr<FolderRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<FolderEntity> UpdateFolderUseCase::call(UpdateFolderEntity folder)
{
    // Both title and colour are sent, so the caller must fill in the one that stays the same.
    co_return co_await m_repository->updateFolder(std::move(folder));
}
