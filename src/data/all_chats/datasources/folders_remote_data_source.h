#pragma once

#include "data/corvane/api/corvane_client_holder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

struct CreateFolderDto;
struct FolderDto;
struct FolderEntity;
struct UpdateFolderDto;

// The folders of the current organization's server.
class FoldersRemoteDataSource {
public:
    // An empty organization: the current one, at each request.
    explicit FoldersRemoteDataSource(std::shared_ptr<HttpClient> http = nullptr, QString organizationBaseUrl = {});

    QCoro::Task<QList<FolderDto>> getAll();
    QCoro::Task<FolderDto> add(CreateFolderDto folder);
    QCoro::Task<FolderEntity> update(QString uuid, UpdateFolderDto folder);
    QCoro::Task<void> remove(QString uuid);

    // The client of the current organization (built when the base URL changed).
    std::shared_ptr<CorvaneApiClient> client() { return m_clients.client(); }

private:
    CorvaneClientHolder m_clients;
};
