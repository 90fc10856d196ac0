/*
 * Works out which folders hold a chat and changes that set on the server, keeping the result in a
 * local per-chat cache. A read is answered from the cache when it has rows; otherwise the items of
 * each candidate folder are fetched and searched. A write compares the wanted folders with the
 * server's items, sends only the differences, and updates the cache last. Both take their
 * candidates from createdFolderUuids, which is what keeps the system folder out of either path.
 */
#include "data/all_chats/repositories_impl/folder_membership_repository_impl.h"

#include "core/config/app_constants.h"
#include "core/utils/debug_inspection.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/dto/folder_dto.h"
#include "domain/all_chats/entities/folder_item_entity.h"

#include <algorithm>

namespace {

bool holdsChat(const QList<FolderItemEntity>& items, qint64 chatId)
{
    return std::any_of(items.begin(), items.end(), [chatId](const FolderItemEntity& item) {
        return item.chatId == chatId;
    });
}

} // namespace

FolderMembershipRepositoryImpl::FolderMembershipRepositoryImpl(std::shared_ptr<FolderItemsRemoteDataSource> items,
                                                               std::shared_ptr<FoldersRemoteDataSource> folders,
                                                               std::shared_ptr<FolderMembershipLocalDataSource> cache,
                                                               std::optional<qint64> organizationId)
    : m_items(std::move(items)), m_folders(std::move(folders)), m_cache(std::move(cache)),
      m_organizationId(organizationId)
{
}

QCoro::Task<QList<FolderItemEntity>> FolderMembershipRepositoryImpl::getAllFoldersItems()
{
    co_return co_await m_items->getAllFoldersItems();
}

// Repeated uuids are skipped, so a folder listed twice by the server is still fetched and changed
// only once.
QCoro::Task<QStringList> FolderMembershipRepositoryImpl::createdFolderUuids()
{
    const QList<FolderDto> folders = co_await m_folders->getAll();
    QStringList uuids;
    for (const FolderDto& folder : folders) {
        if (folder.systemType != FolderSystemType::all && !uuids.contains(folder.uuid))
            uuids << folder.uuid;
    }
    co_return uuids;
}

QCoro::Task<QStringList> FolderMembershipRepositoryImpl::getFolderIdsForChat(qint64 chatId)
{
    // Read before the first co_await: the selected organization can change while the requests run,
    // and the cache must be read and written under the same one.
    const qint64 organizationId = m_organizationId.value_or(AppConstants::selectedOrganizationIdOrNone());
    const QStringList cached = co_await m_cache->getFolderUuidsForChat(chatId, organizationId);
    // An empty cached list does not tell a chat in no folder from one that was never looked up, so
    // both cases go to the server.
    if (!cached.isEmpty())
        co_return cached;

    const QStringList candidates = co_await createdFolderUuids();
    QStringList holding;
    for (const QString& folderUuid : candidates) {
        // One request per folder, awaited in turn, so a cache miss costs more with more folders,
        // and holding keeps the server's order.
        const QList<FolderItemEntity> items = co_await m_items->getFolderItems(folderUuid);
        if (holdsChat(items, chatId))
            holding << folderUuid;
    }
    // The chat had no rows, and a failed write leaves it so: the answer
    // stands, the next read asks the server again.
    try {
        co_await m_cache->setChatFolders(chatId, holding, organizationId);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderMembershipRepositoryImpl.getFolderIdsForChat: cache"),
                                std::current_exception());
    }
    co_return holding;
}

// For example, with server folders A, B and C, the chat in A and B, and B and C wanted: A's item
// is deleted, B is left alone, C gets a new item, and B and C are cached.
QCoro::Task<void> FolderMembershipRepositoryImpl::setFoldersForChat(qint64 chatId, QStringList folderUuids)
{
    const qint64 organizationId = m_organizationId.value_or(AppConstants::selectedOrganizationIdOrNone());
    const QStringList candidates = co_await createdFolderUuids();
    QStringList holding;
    for (const QString& folderUuid : candidates) {
        const QList<FolderItemEntity> items = co_await m_items->getFolderItems(folderUuid);
        const bool wanted = folderUuids.contains(folderUuid);
        // Only uuids the server listed can get here, so a wanted uuid that is unknown or belongs
        // to the system folder is neither sent nor cached.
        if (wanted)
            holding << folderUuid;
        const auto present = std::find_if(items.begin(), items.end(), [chatId](const FolderItemEntity& item) {
            return item.chatId == chatId;
        });
        if (wanted && present == items.end()) {
            co_await m_items->createFolderItem(chatId, folderUuid);
        } else if (!wanted && present != items.end()) {
            const QString itemUuid = present->uuid;
            co_await m_items->deleteFolderItem(itemUuid, folderUuid);
        }
    }
    // Not caught, unlike the cache write in getFolderIdsForChat: rows from before the change would
    // go on answering reads, so a failure here reaches the caller.
    co_await m_cache->setChatFolders(chatId, holding, organizationId);
}
