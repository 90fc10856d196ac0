/*
 * Forwards a pin request to the pinned-chats repository.
 */
#include "domain/all_chats/usecases/pin_chat_use_case.h"

#include "domain/all_chats/repositories/pinned_chats_repository.h"

PinChatUseCase::PinChatUseCase(std::shared_ptr<PinnedChatsRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<void> PinChatUseCase::call(qint64 chatId, QString folderUuid)
{
    // The caller need not add the chat to the folder first; the repository does that when needed.
    co_await m_repository->pinChat(chatId, std::move(folderUuid));
}
