/*
 * Forwards a pin's new place to the pinned-chats repository.
 */
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"

#include "domain/all_chats/repositories/pinned_chats_repository.h"

UpdatePinnedChatOrderUseCase::UpdatePinnedChatOrderUseCase(std::shared_ptr<PinnedChatsRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<void> UpdatePinnedChatOrderUseCase::call(QString folderItemUuid, QString folderUuid, qint64 orderIndex)
{
    // Both uuids are QStrings, so swapping them would still compile: the folder item comes first,
    // then the folder.
    co_await m_repository->updatePinnedChatOrder(std::move(folderItemUuid), std::move(folderUuid), orderIndex);
}
