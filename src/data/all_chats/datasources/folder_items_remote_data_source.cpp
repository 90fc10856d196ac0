/*
 * Carries folder membership calls to the organization's API client and turns the records that come
 * back into entities. The lookup is built on getFolderItems(), and ensureFolderItem() on the
 * lookup and createFolderItem(), so it costs one request when the chat is already there and two
 * when it is not. Nothing is cached between calls, and nothing is caught here, so an exception
 * from an awaited request reaches the caller.
 */
#include "data/all_chats/datasources/folder_items_remote_data_source.h"

#include "data/all_chats/dto/create_folder_item_request.h"
#include "data/all_chats/dto/folder_item_dto.h"
#include "data/all_chats/dto/update_folder_item_request.h"
#include "data/corvane/api/corvane_api_client.h"
#include "domain/all_chats/entities/folder_item_entity.h"

namespace {

// Gives one entity per record, in the order received.
QList<FolderItemEntity> toEntities(const QList<FolderItemDto>& records)
{
    QList<FolderItemEntity> items;
    items.reserve(records.size());
    for (const FolderItemDto& record : records)
        items.append(record.toEntity());
    return items;
}

} // namespace

FolderItemsRemoteDataSource::FolderItemsRemoteDataSource(std::shared_ptr<HttpClient> http, QString organizationBaseUrl)
    : m_clients(std::move(http), std::move(organizationBaseUrl))
{
}

QCoro::Task<QList<FolderItemEntity>> FolderItemsRemoteDataSource::getFolderItems(QString folderUuid)
{
    // The local shared_ptr keeps the client alive while the coroutine is suspended in the request.
    const std::shared_ptr<CorvaneApiClient> api = client();
    const QList<FolderItemDto> records = co_await api->getFolderItems(std::move(folderUuid));
    co_return toEntities(records);
}

QCoro::Task<QList<FolderItemEntity>> FolderItemsRemoteDataSource::getAllFoldersItems()
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    const QList<FolderItemDto> records = co_await api->getAllFoldersItems();
    co_return toEntities(records);
}

QCoro::Task<std::optional<FolderItemEntity>> FolderItemsRemoteDataSource::findFolderItem(QString folderUuid,
                                                                                        qint64 chatId)
{
    // Loads the folder's whole list and scans it, so the cost grows with the folder; the first
    // item with this chat wins.
    const QList<FolderItemEntity> items = co_await getFolderItems(std::move(folderUuid));
    for (const FolderItemEntity& item : items) {
        if (item.chatId == chatId)
            co_return std::optional<FolderItemEntity>(item);
    }
    // Reached when the list was loaded but does not hold the chat, or is empty.
    co_return std::optional<FolderItemEntity>();
}

QCoro::Task<FolderItemEntity> FolderItemsRemoteDataSource::ensureFolderItem(QString folderUuid, qint64 chatId)
{
    // The uuid is copied here, not moved, because the creation below still needs it.
    const std::optional<FolderItemEntity> found = co_await findFolderItem(folderUuid, chatId);
    if (found)
        co_return FolderItemEntity(*found);
    co_return co_await createFolderItem(chatId, std::move(folderUuid));
}

QCoro::Task<FolderItemEntity> FolderItemsRemoteDataSource::createFolderItem(qint64 chatId, QString folderUuid)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    // The request's second field is left unset. The entity returned is made from the server's
    // reply, not from these arguments.
    CreateFolderItemRequest request{chatId, std::nullopt};
    const FolderItemDto created = co_await api->createFolderItem(std::move(folderUuid), request);
    co_return created.toEntity();
}

QCoro::Task<void> FolderItemsRemoteDataSource::deleteFolderItem(QString itemUuid, QString folderUuid)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    // The API client takes the folder first and the item second, the reverse of this method. Both
    // are strings, so a swap would still compile; pinning, unpinning and updating follow the same
    // order.
    co_await api->deleteFolderItem(std::move(folderUuid), std::move(itemUuid));
}

QCoro::Task<void> FolderItemsRemoteDataSource::pinFolderItem(QString itemUuid, QString folderUuid)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    // No entity comes back from this call, so a caller that needs the item's new state has to
    // fetch it again.
    co_await api->pinFolderItem(std::move(folderUuid), std::move(itemUuid));
}

QCoro::Task<void> FolderItemsRemoteDataSource::unpinFolderItem(QString itemUuid, QString folderUuid)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    co_await api->unpinFolderItem(std::move(folderUuid), std::move(itemUuid));
}

QCoro::Task<void> FolderItemsRemoteDataSource::updateFolderItem(QString itemUuid, QString folderUuid,
                                                                qint64 orderIndex)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    // The body holds just the new order index; the folder and item are passed beside it.
    UpdateFolderItemRequest request{orderIndex};
    co_await api->updateFolderItem(std::move(folderUuid), std::move(itemUuid), request);
}
