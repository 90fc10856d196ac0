/*
 * Looks up a chat's folders through the membership repository.
 */
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"

#include "domain/all_chats/repositories/folder_membership_repository.h"

GetFolderIdsForChatUseCase::GetFolderIdsForChatUseCase(std::shared_ptr<FolderMembershipRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<QStringList> GetFolderIdsForChatUseCase::call(qint64 chatId)
{
    // The answer may come from the repository's per-chat cache, so it need not reflect a fresh
    // server read.
    co_return co_await m_repository->getFolderIdsForChat(chatId);
}
