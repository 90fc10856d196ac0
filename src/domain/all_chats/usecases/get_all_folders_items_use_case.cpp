/*
 * Fetches the items of all folders in one repository call and passes the list on unchanged.
 */
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"

#include "domain/all_chats/repositories/folder_membership_repository.h"
#include "domain/all_chats/entities/folder_item_entity.h"

GetAllFoldersItemsUseCase::GetAllFoldersItemsUseCase(std::shared_ptr<FolderMembershipRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<QList<FolderItemEntity>> GetAllFoldersItemsUseCase::call()
{
    // There is no filtering or sorting here, so the repository's order reaches the caller.
    co_return co_await m_repository->getAllFoldersItems();
}
