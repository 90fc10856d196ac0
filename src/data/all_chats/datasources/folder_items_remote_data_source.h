#pragma once

#include "data/corvane/api/corvane_client_holder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

struct FolderItemEntity;

// The folder items (chats placed in folders, with their pins) of one
// organization's server: the one it was made for.
class FolderItemsRemoteDataSource {
public:
    // Over that organization's own client.
    FolderItemsRemoteDataSource(std::shared_ptr<HttpClient> http, QString organizationBaseUrl);

    QCoro::Task<QList<FolderItemEntity>> getFolderItems(QString folderUuid);
    QCoro::Task<QList<FolderItemEntity>> getAllFoldersItems();
    // The first item of the folder for the chat; nothing when it has none.
    QCoro::Task<std::optional<FolderItemEntity>> findFolderItem(QString folderUuid, qint64 chatId);
    // The chat's item in the folder, created (without an order index) when missing.
    QCoro::Task<FolderItemEntity> ensureFolderItem(QString folderUuid, qint64 chatId);
    QCoro::Task<FolderItemEntity> createFolderItem(qint64 chatId, QString folderUuid);
    QCoro::Task<void> deleteFolderItem(QString itemUuid, QString folderUuid);
    QCoro::Task<void> pinFolderItem(QString itemUuid, QString folderUuid);
    QCoro::Task<void> unpinFolderItem(QString itemUuid, QString folderUuid);
    // Sends the new order index; the changed item is read and dropped.
    QCoro::Task<void> updateFolderItem(QString itemUuid, QString folderUuid, qint64 orderIndex);

    std::shared_ptr<CorvaneApiClient> client() { return m_clients.client(); }

private:
    CorvaneClientHolder m_clients;
};
