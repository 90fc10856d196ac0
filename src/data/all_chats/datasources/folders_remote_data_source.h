#pragma once

#include "data/corvane/api/corvane_client_holder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

struct CreateFolderDto;
struct FolderDto;
struct FolderEntity;
struct UpdateFolderDto;

// The folders of one organization's server: the one it was made for.
class FoldersRemoteDataSource {
public:
    // Over that organization's own client.
    FoldersRemoteDataSource(std::shared_ptr<HttpClient> http, QString organizationBaseUrl);

    QCoro::Task<QList<FolderDto>> getAll();
    QCoro::Task<FolderDto> add(CreateFolderDto folder);
    QCoro::Task<FolderEntity> update(QString uuid, UpdateFolderDto folder);
    QCoro::Task<void> remove(QString uuid);

    std::shared_ptr<CorvaneApiClient> client() { return m_clients.client(); }

private:
    CorvaneClientHolder m_clients;
};
