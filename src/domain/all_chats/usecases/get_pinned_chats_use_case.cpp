/*
 * Fetches one folder's pins through the pinned-chats repository.
 */
#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"

#include "domain/all_chats/repositories/pinned_chats_repository.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"

GetPinnedChatsUseCase::GetPinnedChatsUseCase(std::shared_ptr<PinnedChatsRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<QList<PinnedChatEntity>> GetPinnedChatsUseCase::call(QString folderUuid)
{
    // The list is passed on unsorted; a caller that wants pin order must sort by orderIndex
    // itself.
    co_return co_await m_repository->getPinnedChats(std::move(folderUuid));
}
