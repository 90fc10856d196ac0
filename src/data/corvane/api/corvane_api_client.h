#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

class HttpClient;
struct HttpResponse;
class OrderedJson;
struct CorvaneServiceDto;
struct CreateFolderDto;
struct CreateFolderItemRequest;
struct FolderDto;
struct FolderItemDto;
struct UpdateFolderDto;
struct UpdateFolderItemRequest;

// The typed REST client of the extension API ("/halvory/v1/" of an
// organization). Replies are bare JSON (no envelope), read strictly. Requests
// go through the shared HTTP client, which adds the organization's
// credentials; its base URL interceptor leaves the "/halvory/" base alone.
//
// Every path segment given to an operation (uuids, often taken from a reply)
// is percent-encoded as one segment, so no value can reach another path of
// the API; "", "." and ".." are refused with ArgumentError.
//
// The client must outlive the operations it runs.
class CorvaneApiClient {
public:
    CorvaneApiClient(std::shared_ptr<HttpClient> http, QString baseUrl);

    const QString& baseUrl() const { return m_baseUrl; }
    // The base each request goes to: the client's base URL when absolute,
    // resolved against the shared client's base when relative, the shared
    // client's base when blank.
    QString combinedBaseUrl() const;

    QCoro::Task<QList<CorvaneServiceDto>> getServices();
    QCoro::Task<CorvaneServiceDto> getServiceById(QString uuid);

    QCoro::Task<QList<FolderDto>> getFolders();
    QCoro::Task<FolderDto> createFolder(CreateFolderDto body);
    QCoro::Task<FolderDto> updateFolder(QString uuid, UpdateFolderDto body);
    QCoro::Task<void> deleteFolder(QString uuid);

    QCoro::Task<QList<FolderItemDto>> getFolderItems(QString folderUuid);
    QCoro::Task<QList<FolderItemDto>> getAllFoldersItems();
    QCoro::Task<FolderItemDto> createFolderItem(QString folderUuid, CreateFolderItemRequest body);
    QCoro::Task<FolderItemDto> updateFolderItem(QString folderUuid, QString itemUuid, UpdateFolderItemRequest body);
    QCoro::Task<void> deleteFolderItem(QString folderUuid, QString itemUuid);
    QCoro::Task<void> pinFolderItem(QString folderUuid, QString itemUuid);
    QCoro::Task<void> unpinFolderItem(QString folderUuid, QString itemUuid);

    // One path segment, percent-encoded; ArgumentError for "", "." and "..".
    static QString segment(const QString& value);

private:
    QCoro::Task<HttpResponse> send(QByteArray method, QString path, std::optional<OrderedJson> body);

    std::shared_ptr<HttpClient> m_http;
    QString m_baseUrl;
};
