/*
 * Maps each operation of the extension API onto one HTTP request and reads the JSON reply into
 * typed records. An operation builds a relative path, percent-encoding any ids in it, serialises
 * its body record if it has one, and passes both to send(), which adds the base address and awaits
 * the shared HTTP client. Replies that carry data go through the CorvaneReplies readers; deletes
 * and pin actions leave the reply unread.
 */
#include "data/corvane/api/corvane_api_client.h"

#include "core/errors/argument_error.h"
#include "core/errors/wire_format_error.h"
#include "core/http_adapters/http_client.h"
#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"
#include "data/all_chats/dto/create_folder_dto.h"
#include "data/all_chats/dto/create_folder_item_request.h"
#include "data/all_chats/dto/folder_dto.h"
#include "data/all_chats/dto/folder_item_dto.h"
#include "data/all_chats/dto/update_folder_dto.h"
#include "data/all_chats/dto/update_folder_item_request.h"
#include "data/corvane/api/corvane_replies.h"
#include "data/corvane/dto/corvane_service_dto.h"

#include <QUrl>

namespace {

// One element that is not an object fails the whole list with WireFormatError; no partial list is
// returned.
template <typename T>
QList<T> readList(const HttpResponse& response)
{
    return CorvaneReplies::readList<T>(response.jsonArray());
}

template <typename T>
T readObject(const HttpResponse& response)
{
    return CorvaneReplies::readObject<T>(response.jsonObject());
}

} // namespace

CorvaneApiClient::CorvaneApiClient(std::shared_ptr<HttpClient> http, QString baseUrl)
    : m_http(std::move(http)), m_baseUrl(std::move(baseUrl))
{
}

// Worked out again for each send() from the shared client's options at that moment, so nothing is
// cached here.
QString CorvaneApiClient::combinedBaseUrl() const
{
    const QString shared = m_http->options().baseUrl;
    if (m_baseUrl.trimmed().isEmpty())
        return shared;
    const QUrl own(m_baseUrl);
    if (!own.isRelative())
        return own.toString();
    return QUrl(shared).resolved(own).toString();
}

QString CorvaneApiClient::segment(const QString& value)
{
    // Percent-encoding leaves dots unchanged, so "." and ".." would still act as path steps. An
    // empty value would turn "folders/" plus an id into the address of the whole list.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String(".."))
        throw ArgumentError(QStringLiteral("Not a valid path segment: \"%1\"").arg(value));
    // Slashes, question marks and non-ASCII characters are all encoded, so "a/b?c" becomes
    // "a%2Fb%3Fc". The result is plain ASCII, which makes the Latin-1 conversion lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The arguments are taken by value so that they live in the coroutine across the wait.
QCoro::Task<HttpResponse> CorvaneApiClient::send(QByteArray method, QString path, std::optional<OrderedJson> body)
{
    HttpRequestOptions options;
    options.method = std::move(method);
    options.baseUrl = combinedBaseUrl();
    options.path = std::move(path);
    // Without a body record the option keeps its default, which differs from sending an empty JSON
    // object.
    if (body)
        options.body = HttpBody::jsonText(body->toCompactJson());
    co_return co_await m_http->send(std::move(options));
}

QCoro::Task<QList<CorvaneServiceDto>> CorvaneApiClient::getServices()
{
    const HttpResponse response = co_await send("GET", QStringLiteral("services/"), std::nullopt);
    co_return readList<CorvaneServiceDto>(response);
}

QCoro::Task<CorvaneServiceDto> CorvaneApiClient::getServiceById(QString uuid)
{
    // A refused uuid throws here, before anything is sent; as this is a coroutine, the caller
    // meets the ArgumentError when awaiting the task.
    QString path = QStringLiteral("services/") + segment(uuid);
    const HttpResponse response = co_await send("GET", std::move(path), std::nullopt);
    co_return readObject<CorvaneServiceDto>(response);
}

QCoro::Task<QList<FolderDto>> CorvaneApiClient::getFolders()
{
    const HttpResponse response = co_await send("GET", QStringLiteral("folders/"), std::nullopt);
    co_return readList<FolderDto>(response);
}

QCoro::Task<FolderDto> CorvaneApiClient::createFolder(CreateFolderDto body)
{
    std::optional<OrderedJson> json = body.toJson();
    const HttpResponse response = co_await send("POST", QStringLiteral("folders/"), std::move(json));
    co_return readObject<FolderDto>(response);
}

QCoro::Task<FolderDto> CorvaneApiClient::updateFolder(QString uuid, UpdateFolderDto body)
{
    QString path = QStringLiteral("folders/") + segment(uuid);
    std::optional<OrderedJson> json = body.toJson();
    const HttpResponse response = co_await send("PUT", std::move(path), std::move(json));
    co_return readObject<FolderDto>(response);
}

QCoro::Task<void> CorvaneApiClient::deleteFolder(QString uuid)
{
    QString path = QStringLiteral("folders/") + segment(uuid);
    // The reply body is never parsed, so its content does not matter, but an exception from send()
    // still reaches the caller.
    co_await send("DELETE", std::move(path), std::nullopt);
}

QCoro::Task<QList<FolderItemDto>> CorvaneApiClient::getFolderItems(QString folderUuid)
{
    QString path = QStringLiteral("folders/") + segment(folderUuid) + QStringLiteral("/items/");
    const HttpResponse response = co_await send("GET", std::move(path), std::nullopt);
    co_return readList<FolderItemDto>(response);
}

QCoro::Task<QList<FolderItemDto>> CorvaneApiClient::getAllFoldersItems()
{
    // A single request to a path of its own, instead of one request per folder; the reply is one
    // flat list.
    const HttpResponse response = co_await send("GET", QStringLiteral("folder_items/"), std::nullopt);
    co_return readList<FolderItemDto>(response);
}

QCoro::Task<FolderItemDto> CorvaneApiClient::createFolderItem(QString folderUuid, CreateFolderItemRequest body)
{
    QString path = QStringLiteral("folders/") + segment(folderUuid) + QStringLiteral("/items/");
    std::optional<OrderedJson> json = body.toJson();
    const HttpResponse response = co_await send("POST", std::move(path), std::move(json));
    co_return readObject<FolderItemDto>(response);
}

QCoro::Task<FolderItemDto> CorvaneApiClient::updateFolderItem(QString folderUuid, QString itemUuid,
                                                              UpdateFolderItemRequest body)
{
    // The two ids are encoded separately, so the slashes that divide the path come only from the
    // literals here.
    QString path = QStringLiteral("folders/") + segment(folderUuid) + QStringLiteral("/items/") + segment(itemUuid);
    std::optional<OrderedJson> json = body.toJson();
    const HttpResponse response = co_await send("PUT", std::move(path), std::move(json));
    co_return readObject<FolderItemDto>(response);
}

QCoro::Task<void> CorvaneApiClient::deleteFolderItem(QString folderUuid, QString itemUuid)
{
    QString path = QStringLiteral("folders/") + segment(folderUuid) + QStringLiteral("/items/") + segment(itemUuid);
    co_await send("DELETE", std::move(path), std::nullopt);
}

// Pinning is an action posted without a body: folder "f1" and item "i2" give
// "folders/f1/items/i2/actions/pin/invoke". No updated item is returned, so a caller that needs
// its new state has to fetch it.
QCoro::Task<void> CorvaneApiClient::pinFolderItem(QString folderUuid, QString itemUuid)
{
    QString path = QStringLiteral("folders/") + segment(folderUuid) + QStringLiteral("/items/") + segment(itemUuid)
        + QStringLiteral("/actions/pin/invoke");
    co_await send("POST", std::move(path), std::nullopt);
}

// The counterpart of pinFolderItem(), differing only in the action name; whether the item is
// pinned at all is not checked before sending.
QCoro::Task<void> CorvaneApiClient::unpinFolderItem(QString folderUuid, QString itemUuid)
{
    QString path = QStringLiteral("folders/") + segment(folderUuid) + QStringLiteral("/items/") + segment(itemUuid)
        + QStringLiteral("/actions/unpin/invoke");
    co_await send("POST", std::move(path), std::nullopt);
}
