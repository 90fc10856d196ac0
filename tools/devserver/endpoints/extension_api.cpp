/*
 * Exposes the extension store over HTTP. Each endpoint goes through route, which authenticates the
 * request, looks up the server's store and sends whatever Response the handler returns, so
 * handlers only validate, change the store and build a reply. Store lookups for items know nothing
 * of users; a handler must first find the folder with the user's id, and only then touch what is
 * in it. Successful JSON replies normally pass through the store's replyText, which can alter how
 * numbers are written.
 */
#include "devserver/dev_server.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/extension_store.h"
#include "core/utils/json_integer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The extension API under "/halvory/v1/": services, folders, folder items
// and their pin actions. Replies are bare JSON (no "result"/"msg" envelope);
// errors carry {"detail": text}. Authentication is the chat API's: Basic
// with the API key, or the session cookie (with the CSRF token for writes);
// there is no "/json" switch here.

namespace devserver {

namespace {

// Ends in a slash, so the paths given to route start without one: "folders/" is appended as it is.
const QString base = QStringLiteral("/halvory/v1/");

Response bare(int status, const QByteArray& body)
{
    Response response = Response::text(status, body, "application/json");
    return response;
}

Response detail(int status, const QString& text)
{
    return bare(status, QJsonDocument(QJsonObject{{QStringLiteral("detail"), text}}).toJson(QJsonDocument::Compact));
}

Response notFound()
{
    return detail(404, QStringLiteral("Not found."));
}

Response noContent()
{
    // A 204 response has no body by the HTTP standard, so this doesn't go through bare, which sets
    // a JSON one.
    Response response;
    response.status = 204;
    return response;
}

bool isUnsafe(const QByteArray& method)
{
    // Listing the reading methods makes any other method count as a write, so a newly routed one
    // needs the CSRF token without a change here.
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

// The chat API's checks: Basic when an Authorization header is sent, else
// the session cookie, with the CSRF token for writes.
std::optional<Response> authenticate(Exchange& exchange)
{
    // The result is the refusal, so nullopt means success. In that case exchange.userId has been
    // set, and route dereferences it right after.
    const Request& request = exchange.request();
    Organization& organization = exchange.server().organization();
    const QByteArray authorization = request.header("Authorization");
    // Once the header is present it decides alone: a malformed or wrong one is refused even if the
    // request also carries a valid session cookie.
    if (!authorization.isEmpty()) {
        if (!authorization.startsWith("Basic "))
            return detail(401, QStringLiteral("Invalid authorization header."));
        // The 6 skips "Basic " with its space. For the decoded text "ann@x:k1" the colon is at 5,
        // giving the email "ann@x" and the key "k1". Splitting at the first colon leaves later
        // ones in the key.
        const QString decoded = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).trimmed()));
        const qsizetype colon = decoded.indexOf(QLatin1Char(':'));
        // A colon at -1 (none) or 0 (empty email) skips the lookup and ends in the same refusal as
        // a wrong key.
        User* user = colon > 0 ? organization.userByEmail(decoded.left(colon)) : nullptr;
        if (!user || user->apiKey != decoded.mid(colon + 1) || !user->isActive)
            return detail(401, QStringLiteral("Invalid API key"));
        exchange.userId = user->id;
        return std::nullopt;
    }
    // The "__Host-" cookie wins; the plain name is read only when that one is absent or empty. The
    // CSRF cookie below follows the same order.
    QString sessionId = request.cookie(QStringLiteral("__Host-sessionid"));
    if (sessionId.isEmpty())
        sessionId = request.cookie(QStringLiteral("sessionid"));
    const Session* session = organization.session(sessionId);
    if (!session)
        return detail(401, QStringLiteral("Authentication credentials were not provided."));
    if (isUnsafe(request.method)) {
        QString cookieToken = request.cookie(QStringLiteral("__Host-csrftoken"));
        if (cookieToken.isEmpty())
            cookieToken = request.cookie(QStringLiteral("csrftoken"));
        const QString headerToken = QString::fromUtf8(request.header("X-CSRFToken"));
        // Header, cookie and session must all hold the same token. The empty check comes first
        // because a missing header and a missing cookie would otherwise equal each other.
        if (headerToken.isEmpty() || headerToken != cookieToken || headerToken != session->csrfToken)
            return detail(403, QStringLiteral("CSRF Failed: CSRF token missing or incorrect."));
    }
    exchange.userId = session->userId;
    return std::nullopt;
}

using ExtensionHandler = std::function<Response(Exchange&, ExtensionStore&, qint64 userId)>;

void route(Router& router, const QByteArray& method, const QString& path, ExtensionHandler handler)
{
    // The route is registered as Public because authenticate does the checking here, with refusals
    // in the {"detail": text} form. The handler is moved into the closure, which must own it since
    // it runs long after route has returned.
    router.add(
        method, base + path, Access::Public,
        [handler = std::move(handler)](const ExchangePtr& exchange) {
            if (auto refusal = authenticate(*exchange)) {
                exchange->respond(*refusal);
                return;
            }
            ExtensionStore& store = ExtensionStore::of(exchange->server());
            exchange->respond(handler(*exchange, store, *exchange->userId));
        },
        Mount::Root);
}

std::optional<QJsonObject> jsonBody(const Request& request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    // Text that doesn't parse gives a null document, so broken JSON, an empty body and a top-level
    // array all end here as nullopt.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

bool isIntegral(const QJsonValue& value)
{
    return JsonInteger::whole(value).has_value();
}

// An integer already checked with isIntegral.
qint64 integral(const QJsonValue& value)
{
    // The fallback turns an unchecked bad value into 0 without any error, so a caller that skips
    // isIntegral would store 0 silently.
    return JsonInteger::whole(value).value_or(0);
}

QString parameter(const Exchange& exchange, const char* name)
{
    // The name must match a placeholder in the route's path: folder routes use "uuid", item routes
    // "folder_uuid" and "item_uuid". A name that isn't there gives an empty string.
    return exchange.request().pathParameters.value(QString::fromLatin1(name));
}

QJsonObject serviceJson(const ExtensionStore::Service& service, const QString& serverUrl)
{
    // A path such as "/calendar/" gets the server URL put in front; anything not starting with a
    // slash is passed through unchanged. The path brings its own slash, so serverUrl is joined
    // without adding one.
    const auto absolute = [&](const QString& url) { return url.startsWith(QLatin1Char('/')) ? serverUrl + url : url; };
    return {{QStringLiteral("uuid"), service.uuid},
            {QStringLiteral("name"), service.name},
            {QStringLiteral("description"), service.description},
            {QStringLiteral("service_url"), absolute(service.serviceUrl)},
            {QStringLiteral("icon"), absolute(service.icon)}};
}

// Validates a folder body: a title and a colour, and for a new folder the
// unread list and a system type of "all" or "created".
std::optional<Response> folderBodyError(const QJsonObject& body, bool creating)
{
    // An empty title passes, since only the type is checked.
    if (!body.value(QStringLiteral("title")).isString())
        return detail(400, QStringLiteral("title: a string is required."));
    if (!isIntegral(body.value(QStringLiteral("background_color_value"))))
        return detail(400, QStringLiteral("background_color_value: an integer is required."));
    // An update stops here because the PUT handler writes only the title and the colour; the other
    // two fields are neither checked nor stored.
    if (!creating)
        return std::nullopt;
    if (!body.value(QStringLiteral("unread_messages")).isArray())
        return detail(400, QStringLiteral("unread_messages: a list is required."));
    // The whole list is checked before anything is created, so a bad id can't leave a half-filled
    // folder. An empty list is accepted.
    for (const QJsonValue& id : body.value(QStringLiteral("unread_messages")).toArray()) {
        if (!isIntegral(id))
            return detail(400, QStringLiteral("unread_messages: a list of integers is required."));
    }
    // A missing or non-string value reads as an empty string and is refused by the same test.
    const QString type = body.value(QStringLiteral("system_type")).toString();
    if (type != QLatin1String("all") && type != QLatin1String("created"))
        return detail(400, QStringLiteral("system_type: \"all\" or \"created\" is required."));
    return std::nullopt;
}

Response pinAction(Exchange& exchange, ExtensionStore& store, qint64 userId, bool pin)
{
    // item() matches folder and item uuids only, so this lookup is what stops a user from pinning
    // in someone else's folder.
    if (!store.folder(userId, parameter(exchange, "folder_uuid")))
        return notFound();
    ExtensionStore::Item* item = store.item(parameter(exchange, "folder_uuid"), parameter(exchange, "item_uuid"));
    if (!item)
        return notFound();
    // One reading serves both fields. Two calls to now() would return different times, because it
    // never repeats a value.
    const qint64 now = store.now();
    // Pinning an item that is already pinned moves pinnedAt to the new time, and unpinning one
    // that isn't pinned still updates updatedAt.
    item->pinnedAt = pin ? std::optional<qint64>(now) : std::nullopt;
    item->updatedAt = now;
    return bare(200, store.replyText(store.itemJson(*item)));
}

void addServices(Router& router)
{
    route(router, "GET", QStringLiteral("services/"), [](Exchange& exchange, ExtensionStore& store, qint64) {
        // The override is sent byte for byte, without replyText, so it need not be valid JSON or a
        // list.
        if (store.servicesReplyOverride)
            return bare(200, *store.servicesReplyOverride);
        QJsonArray services;
        for (const ExtensionStore::Service& service : store.services())
            services.append(serviceJson(service, exchange.server().url()));
        return bare(200, store.replyText(services));
    });
    route(router, "GET", QStringLiteral("services/{uuid}"), [](Exchange& exchange, ExtensionStore& store, qint64) {
        const ExtensionStore::Service* service = store.service(parameter(exchange, "uuid"));
        return service ? bare(200, store.replyText(serviceJson(*service, exchange.server().url()))) : notFound();
    });
}

void addFolders(Router& router)
{
    route(router, "GET", QStringLiteral("folders/"), [](Exchange&, ExtensionStore& store, qint64 userId) {
        QJsonArray folders;
        for (const ExtensionStore::Folder& folder : store.folders(userId))
            folders.append(store.folderJson(folder));
        return bare(200, store.replyText(folders));
    });
    route(router, "POST", QStringLiteral("folders/"), [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
        const auto body = jsonBody(exchange.request());
        if (!body)
            return detail(400, QStringLiteral("A JSON object is required."));
        if (auto error = folderBodyError(*body, true))
            return *error;
        // The reference points into the store's own list, so the ids appended below are stored
        // with the folder. No other folder may be added before the reply is built, as the list
        // could move its elements.
        ExtensionStore::Folder& folder =
            store.addFolder(userId, body->value(QStringLiteral("title")).toString(),
                            integral(body->value(QStringLiteral("background_color_value"))),
                            body->value(QStringLiteral("system_type")).toString());
        for (const QJsonValue& id : body->value(QStringLiteral("unread_messages")).toArray())
            folder.unreadMessages.append(integral(id));
        return bare(201, store.replyText(store.folderJson(folder)));
    });
    route(router, "PUT", QStringLiteral("folders/{uuid}"), [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
        // The folder is looked up before the body is read, so an unknown folder gives 404 even
        // when the body is invalid too.
        ExtensionStore::Folder* folder = store.folder(userId, parameter(exchange, "uuid"));
        if (!folder)
            return notFound();
        const auto body = jsonBody(exchange.request());
        if (!body)
            return detail(400, QStringLiteral("A JSON object is required."));
        if (auto error = folderBodyError(*body, false))
            return *error;
        // All checks are done by now; a refused request leaves the folder and its updatedAt
        // untouched.
        folder->title = body->value(QStringLiteral("title")).toString();
        folder->backgroundColorValue = integral(body->value(QStringLiteral("background_color_value")));
        folder->updatedAt = store.now();
        return bare(200, store.replyText(store.folderJson(*folder)));
    });
    route(router, "DELETE", QStringLiteral("folders/{uuid}"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              // The store checks ownership itself here, so another user's folder gives 404 like an
              // unknown one.
              return store.removeFolder(userId, parameter(exchange, "uuid")) ? noContent() : notFound();
          });
}

void addFolderItems(Router& router)
{
    route(router, "GET", QStringLiteral("folder_items/"), [](Exchange&, ExtensionStore& store, qint64 userId) {
        QJsonArray items;
        // Covers all folders of the user, so each item's folder_uuid is what tells the client
        // where it belongs.
        for (const ExtensionStore::Item& item : store.itemsOfUser(userId))
            items.append(store.itemJson(item));
        return bare(200, store.replyText(items));
    });
    route(router, "GET", QStringLiteral("folders/{folder_uuid}/items/"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              const QString folderUuid = parameter(exchange, "folder_uuid");
              if (!store.folder(userId, folderUuid))
                  return notFound();
              QJsonArray items;
              for (const ExtensionStore::Item& item : store.items(folderUuid))
                  items.append(store.itemJson(item));
              return bare(200, store.replyText(items));
          });
    route(router, "POST", QStringLiteral("folders/{folder_uuid}/items/"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              const QString folderUuid = parameter(exchange, "folder_uuid");
              if (!store.folder(userId, folderUuid))
                  return notFound();
              const auto body = jsonBody(exchange.request());
              if (!body || !isIntegral(body->value(QStringLiteral("chat_id"))))
                  return detail(400, QStringLiteral("chat_id: an integer is required."));
              const QJsonValue order = body->value(QStringLiteral("order_index"));
              // Absent and null both mean "no order" and become nullopt below, 3 is stored as 3,
              // and "3" as a string is refused. The PUT handler is stricter and needs an integer.
              if (!order.isNull() && !order.isUndefined() && !isIntegral(order))
                  return detail(400, QStringLiteral("order_index: an integer or null is required."));
              const std::optional<qint64> orderIndex =
                  isIntegral(order) ? std::optional<qint64>(integral(order)) : std::nullopt;
              ExtensionStore::Item* item =
                  store.addItem(folderUuid, integral(body->value(QStringLiteral("chat_id"))), orderIndex);
              // addItem returns null when the folder already holds this chat; the same chat in
              // another folder is fine.
              if (!item)
                  return detail(400, QStringLiteral("The chat is already in this folder."));
              return bare(201, store.replyText(store.itemJson(*item)));
          });
    route(router, "PUT", QStringLiteral("folders/{folder_uuid}/items/{item_uuid}"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              if (!store.folder(userId, parameter(exchange, "folder_uuid")))
                  return notFound();
              // The item must be in the folder named in the path; a valid item uuid under another
              // of the user's folders gives 404.
              ExtensionStore::Item* item =
                  store.item(parameter(exchange, "folder_uuid"), parameter(exchange, "item_uuid"));
              if (!item)
                  return notFound();
              const auto body = jsonBody(exchange.request());
              if (!body || !isIntegral(body->value(QStringLiteral("order_index"))))
                  return detail(400, QStringLiteral("order_index: an integer is required."));
              item->orderIndex = integral(body->value(QStringLiteral("order_index")));
              item->updatedAt = store.now();
              return bare(200, store.replyText(store.itemJson(*item)));
          });
    route(router, "DELETE", QStringLiteral("folders/{folder_uuid}/items/{item_uuid}"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              if (!store.folder(userId, parameter(exchange, "folder_uuid")))
                  return notFound();
              // A second delete of the same item finds nothing to remove and gives 404.
              return store.removeItem(parameter(exchange, "folder_uuid"), parameter(exchange, "item_uuid"))
                  ? noContent()
                  : notFound();
          });
    route(router, "POST", QStringLiteral("folders/{folder_uuid}/items/{item_uuid}/actions/pin/invoke"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              return pinAction(exchange, store, userId, true);
          });
    route(router, "POST", QStringLiteral("folders/{folder_uuid}/items/{item_uuid}/actions/unpin/invoke"),
          [](Exchange& exchange, ExtensionStore& store, qint64 userId) {
              return pinAction(exchange, store, userId, false);
          });
}

} // namespace

void addExtensionApi(Router& router)
{
    // The order of these calls is the order in which the routes reach the router.
    addServices(router);
    addFolders(router);
    addFolderItems(router);
}

} // namespace devserver
