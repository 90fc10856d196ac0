/*
 * Sends folder requests to one organization's server through the API client that the holder
 * supplies, one client call per operation. Listing and creating return the wire DTO and leave the
 * conversion to the caller, while an update is converted to an entity here. Errors from the client
 * pass through the co_await to the caller.
 */
#include "data/all_chats/datasources/folders_remote_data_source.h"

#include "data/all_chats/dto/create_folder_dto.h"
#include "data/all_chats/dto/folder_dto.h"
#include "data/all_chats/dto/update_folder_dto.h"
#include "data/corvane/api/corvane_api_client.h"
#include "domain/all_chats/entities/folder_entity.h"

FoldersRemoteDataSource::FoldersRemoteDataSource(std::shared_ptr<HttpClient> http, QString organizationBaseUrl)
    : m_clients(std::move(http), std::move(organizationBaseUrl))
{
}

// Each operation keeps its client alive in a local while it runs.

QCoro::Task<QList<FolderDto>> FoldersRemoteDataSource::getAll()
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    co_return co_await api->getFolders();
}

QCoro::Task<FolderDto> FoldersRemoteDataSource::add(CreateFolderDto folder)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    co_return co_await api->createFolder(std::move(folder));
}

QCoro::Task<FolderEntity> FoldersRemoteDataSource::update(QString uuid, UpdateFolderDto folder)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    // The entity returned is built from the server's answer, not from the values sent.
    const FolderDto changed = co_await api->updateFolder(std::move(uuid), std::move(folder));
    co_return changed.toEntity();
}

QCoro::Task<void> FoldersRemoteDataSource::remove(QString uuid)
{
    const std::shared_ptr<CorvaneApiClient> api = client();
    co_await api->deleteFolder(std::move(uuid));
}
