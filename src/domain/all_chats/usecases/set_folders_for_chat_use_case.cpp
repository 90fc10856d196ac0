/*
 * Forwards a chat's complete wanted folder set to the membership repository.
 */
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"

#include "domain/all_chats/repositories/folder_membership_repository.h"

SetFoldersForChatUseCase::SetFoldersForChatUseCase(std::shared_ptr<FolderMembershipRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<void> SetFoldersForChatUseCase::call(qint64 chatId, QStringList folderUuids)
{
    // The list replaces, not extends: for a chat in A and B, passing B and C adds C and removes A.
    co_await m_repository->setFoldersForChat(chatId, std::move(folderUuids));
}
