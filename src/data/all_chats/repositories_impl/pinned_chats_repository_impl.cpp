/*
 * Pins, unpins and reorders chats in a folder through the folder items on the server, and mirrors
 * the resulting pins locally. Once a change has been sent, getPinnedChats fetches the folder again
 * and rewrites its mirror. What is stored therefore follows the server's state, not the change
 * that was asked for.
 */
#include "data/all_chats/repositories_impl/pinned_chats_repository_impl.h"

#include "core/config/app_constants.h"
#include "core/utils/debug_inspection.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "domain/all_chats/entities/folder_item_entity.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"

PinnedChatsRepositoryImpl::PinnedChatsRepositoryImpl(std::shared_ptr<FolderItemsRemoteDataSource> items,
                                                     std::shared_ptr<PinnedChatsLocalDataSource> local,
                                                     std::optional<qint64> organizationId)
    : m_items(std::move(items)), m_local(std::move(local)), m_organizationId(organizationId)
{
}

QCoro::Task<QList<PinnedChatEntity>> PinnedChatsRepositoryImpl::getPinnedChats(QString folderUuid)
{
    // The organization the request goes to, as it is made: its pins are
    // mirrored there even when another organization is current by the answer.
    const qint64 organizationId = m_organizationId.value_or(AppConstants::selectedOrganizationIdOrNone());
    const QList<FolderItemEntity> items = co_await m_items->getFolderItems(folderUuid);
    QList<PinnedChatEntity> pins;
    for (const FolderItemEntity& item : items) {
        // An item that gives no pin is in the folder without being pinned there, so the result can
        // be shorter than the list of items.
        if (auto pin = PinnedChatEntity::fromFolderItem(item))
            pins.append(*pin);
    }
    try {
        co_await m_local->syncFolderPins(folderUuid, organizationId, pins);
    } catch (...) {
        DebugInspection::report(QStringLiteral("PinnedChatsRepositoryImpl.getPinnedChats: mirror"),
                                std::current_exception());
    }
    co_return pins;
}

QCoro::Task<void> PinnedChatsRepositoryImpl::pinChat(qint64 chatId, QString folderUuid)
{
    // Pinning works on an item's uuid, so the item must exist first. Pinning a chat that is not in
    // the folder therefore also adds it there.
    const FolderItemEntity item = co_await m_items->ensureFolderItem(folderUuid, chatId);
    co_await m_items->pinFolderItem(item.uuid, folderUuid);
    // Called for its mirror write; the list it returns is dropped. An error from this fetch
    // reaches the caller although the pin has already been set.
    co_await getPinnedChats(std::move(folderUuid));
}

QCoro::Task<void> PinnedChatsRepositoryImpl::unpinChat(qint64 chatId, QString folderUuid)
{
    const std::optional<FolderItemEntity> item = co_await m_items->findFolderItem(folderUuid, chatId);
    // Without an item there is nothing to unpin. Returning here also skips the fetch, so the
    // mirror stays as it was.
    if (!item)
        co_return;
    co_await m_items->unpinFolderItem(item->uuid, folderUuid);
    co_await getPinnedChats(std::move(folderUuid));
}

QCoro::Task<void> PinnedChatsRepositoryImpl::updatePinnedChatOrder(QString folderItemUuid, QString folderUuid,
                                                                   qint64 orderIndex)
{
    // The caller gives the item's uuid, not the chat's id, so no lookup comes before the request.
    co_await m_items->updateFolderItem(std::move(folderItemUuid), folderUuid, orderIndex);
    co_await getPinnedChats(std::move(folderUuid));
}
