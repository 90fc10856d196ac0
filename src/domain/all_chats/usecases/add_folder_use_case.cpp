/*
 * Forwards a folder creation to the repository and returns the folder it gives back.
 */
#include "domain/all_chats/usecases/add_folder_use_case.h"

#include "domain/all_chats/repositories/folder_repository.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/create_folder_entity.h"

AddFolderUseCase::AddFolderUseCase(std::shared_ptr<FolderRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<FolderEntity> AddFolderUseCase::call(CreateFolderEntity folder)
{
    // The folder was taken by value, so it lives in the coroutine frame and can be moved on.
    co_return co_await m_repository->addFolder(std::move(folder));
}
