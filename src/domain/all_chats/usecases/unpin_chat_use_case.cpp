/*
 * Forwards an unpin request to the pinned-chats repository.
 */
#include "domain/all_chats/usecases/unpin_chat_use_case.h"

#include "domain/all_chats/repositories/pinned_chats_repository.h"

UnpinChatUseCase::UnpinChatUseCase(std::shared_ptr<PinnedChatsRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<void> UnpinChatUseCase::call(qint64 chatId, QString folderUuid)
{
    // Folder membership is kept, and a chat the folder does not hold causes no request.
    co_await m_repository->unpinChat(chatId, std::move(folderUuid));
}
