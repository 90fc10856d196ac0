/*
 * Takes uploads in two ways and serves the stored files back. A plain form post becomes an
 * attachment at once; a resumable tus upload is created with its length, filled by PATCH requests
 * and becomes finished when its offset reaches that length, with HEAD telling the client where to
 * go on. Attachments, unfinished uploads and the switches that make replies late, short or missing
 * all live in the server's one UploadStore. Uploading and listing need a signed-in user by their
 * route, while the two download routes are public and check the reader themselves.
 */
#include "devserver/dev_server.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/media_fixtures.h"
#include "devserver/endpoints/upload_store.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QJsonArray>
#include <QTimer>
#include <utility>

namespace devserver {

namespace {

// 1 GiB, 1073741824 bytes; an upload of exactly this length is still accepted.
constexpr qint64 maxTusLength = 1024LL * 1024 * 1024;

// The tus protocol expects its version header on the replies, so tus handlers build them here or
// with tusError, not from a bare Response.
Response tusReply(int status)
{
    Response response;
    response.status = status;
    response.setHeader("Tus-Resumable", "1.0.0");
    return response;
}

// Plain text rather than the JSON error used by the other endpoints of this file.
Response tusError(int status, const QByteArray& text)
{
    Response response = Response::text(status, text);
    response.setHeader("Tus-Resumable", "1.0.0");
    return response;
}

// Answers now, or after the delay while the client waits.
void respondAfter(const ExchangePtr& exchange, std::chrono::milliseconds delay, Response response)
{
    // A delay of zero or less answers directly, without a trip through the event loop.
    if (delay.count() <= 0) {
        exchange->respond(std::move(response));
        return;
    }
    // The server is the timer's context, so a pending answer is dropped if the server is destroyed
    // first. The lambda holds its own pointer to the exchange, which keeps it alive until then.
    QTimer::singleShot(delay, &exchange->server(), [exchange, response] { exchange->respond(response); });
}

// Accepts digits only, because toLongLong alone would also take a sign or surrounding blanks: "+5"
// and "-5" are refused. Digits too large for 64 bits fail through `ok`.
std::optional<qint64> decimal(const QByteArray& text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// "key base64,key base64,..." with strict standard Base64 values.
std::optional<QHash<QString, QByteArray>> parseMetadata(const QByteArray& text)
{
    // Example: "filename YS50eHQ=,draft" gives filename = "a.txt" and draft with an empty value.
    // If a key comes twice, the later value wins.
    QHash<QString, QByteArray> entries;
    for (const QByteArray& pair : text.split(',')) {
        const QList<QByteArray> pieces = pair.trimmed().split(' ');
        // An empty text splits into one empty pair and is refused here, as is a trailing comma.
        // Two blanks between key and value make three pieces and are refused too.
        if (pieces.isEmpty() || pieces.size() > 2 || pieces[0].isEmpty())
            return std::nullopt;
        QByteArray value;
        if (pieces.size() == 2) {
            // By default the decoder skips invalid characters silently; this option makes it
            // report them instead.
            auto decoded = QByteArray::fromBase64Encoding(pieces[1], QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return std::nullopt;
            value = *decoded;
        }
        entries.insert(QString::fromUtf8(pieces[0]), value);
    }
    return entries;
}

// Builds the address under the prefix the upload was created with, so the client stays on the same
// base. With prefix "/api/v1" and id "7" the path is "/api/v1/tus/7" and the relative form
// "v1/tus/7".
QString locationFor(const UploadStore& store, Exchange& exchange, const QString& id)
{
    const Request& request = exchange.request();
    const QString path = request.prefix + QStringLiteral("/tus/") + id;
    switch (store.locationForm) {
    case UploadStore::LocationForm::AbsoluteUrl:
        return exchange.server().url() + path;
    case UploadStore::LocationForm::Relative:
        // A reference relative to the API base (".../api/v1" or ".../json"):
        // "v1/tus/<id>" resolves back under the base by the usual rules.
        return request.prefix.mid(request.prefix.lastIndexOf(u'/') + 1) + QStringLiteral("/tus/") + id;
    // The empty string tells createTus to leave the Location header out.
    case UploadStore::LocationForm::Missing:
        return {};
    case UploadStore::LocationForm::AbsolutePath:
        break;
    }
    return path;
}

// The list of messages is always sent empty; create_time is left out when the attachment has none.
QJsonObject attachmentJson(const UploadStore::Attachment& attachment)
{
    QJsonObject object{{QStringLiteral("id"), attachment.id},
                       {QStringLiteral("name"), attachment.name},
                       {QStringLiteral("path_id"), attachment.pathId},
                       {QStringLiteral("size"), attachment.size},
                       {QStringLiteral("messages"), QJsonArray()}};
    if (attachment.createTime)
        object.insert(QStringLiteral("create_time"), *attachment.createTime);
    return object;
}

void postUserUpload(const ExchangePtr& exchange)
{
    const Request& request = exchange->request();
    const UploadedFile* file = nullptr;
    // A field called "file" wins wherever it stands; otherwise the first file is taken. For the
    // fields "a", "file", "b" the choice goes from "a" to "file" and stays there.
    for (const UploadedFile& candidate : request.files) {
        if (candidate.field == QLatin1String("file") || !file)
            file = &candidate;
    }
    if (!file) {
        exchange->respond(Response::error(400, QStringLiteral("You must specify a file to upload")));
        return;
    }
    UploadStore& store = UploadStore::of(exchange->server());
    const UploadStore::Attachment& attachment =
        store.addAttachment(*exchange->userId, file->fileName, file->data, store.nowMs(), file->contentType);
    // The path has no API prefix, which fits the download route mounted at the root. The same
    // value goes out as uri and url.
    const QString url = QStringLiteral("/user_uploads/") + attachment.pathId;
    exchange->respond(Response::success({{QStringLiteral("uri"), url},
                                         {QStringLiteral("url"), url},
                                         {QStringLiteral("filename"), attachment.name}}));
}

void getAttachments(const ExchangePtr& exchange)
{
    UploadStore& store = UploadStore::of(exchange->server());
    QJsonArray list;
    qint64 used = 0;
    for (const UploadStore::Attachment& attachment : store.attachments()) {
        // Other users' files are neither listed nor counted, so the used space is the sum of
        // exactly the sizes in the list.
        if (attachment.userId != *exchange->userId)
            continue;
        list.append(attachmentJson(attachment));
        used += attachment.size;
    }
    exchange->respond(Response::success({{QStringLiteral("attachments"), list},
                                         {QStringLiteral("upload_space_used"), used}}));
}

// Files are served to their organization's signed-in users: API key
// (Basic) or a web session cookie.
bool mayRead(Exchange& exchange)
{
    Organization& organization = exchange.server().organization();
    const Request& request = exchange.request();
    // The "__Host-" cookie is preferred and the plain name is read only if it is absent or empty.
    // A session id that matches nothing does not end the check; the Authorization header still
    // gets its turn.
    QString sessionId = request.cookie(QStringLiteral("__Host-sessionid"));
    if (sessionId.isEmpty())
        sessionId = request.cookie(QStringLiteral("sessionid"));
    if (!sessionId.isEmpty() && organization.session(sessionId))
        return true;
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Basic "))
        return false;
    const QString decoded = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).trimmed()));
    // Splits at the first colon, since an email comes before it and the key is everything after. A
    // colon at position 0 means an empty email and is refused.
    const qsizetype colon = decoded.indexOf(u':');
    const User* user = colon > 0 ? organization.userByEmail(decoded.left(colon)) : nullptr;
    return user && user->isActive && user->apiKey == decoded.mid(colon + 1);
}

void getUserUpload(const ExchangePtr& exchange)
{
    // The fixtures are asked first; once they report an answer, this handler must not respond
    // again.
    if (MediaFixtures::of(exchange->server()).answer(exchange))
        return;
    if (!mayRead(*exchange)) {
        exchange->respond(Response::error(401, QStringLiteral("Not logged in: API authentication or user session required"),
                                          QStringLiteral("UNAUTHORIZED")));
        return;
    }
    // What remains is the attachment's path id: "/user_uploads/2/ab/cd/a.png" gives
    // "2/ab/cd/a.png".
    const QString pathId = exchange->request().path.mid(QStringLiteral("/user_uploads/").size());
    const UploadStore::Attachment* attachment = UploadStore::of(exchange->server()).attachmentByPath(pathId);
    if (!attachment) {
        exchange->respond(Response::error(404, QStringLiteral("File not found"), QStringLiteral("NOT_FOUND")));
        return;
    }
    serveFileBytes(exchange, attachment->data, attachment->contentType);
}

// "/user_uploads/thumbnail/<path id>/<W>x<H>.webp": the upload's image
// within that size, as the chat server serves its thumbnails.
void getThumbnail(const ExchangePtr& exchange)
{
    if (!mayRead(*exchange)) {
        exchange->respond(Response::error(401, QStringLiteral("Not logged in: API authentication or user session required"),
                                          QStringLiteral("UNAUTHORIZED")));
        return;
    }
    const QHash<QString, QString>& parameters = exchange->request().pathParameters;
    // The path id has to be put together from its four parts, because here it stands between
    // "thumbnail" and the size.
    const QString pathId = QStringList{parameters.value(QStringLiteral("realm")), parameters.value(QStringLiteral("hash")),
                                       parameters.value(QStringLiteral("random")), parameters.value(QStringLiteral("name"))}
                               .join(u'/');
    // Static, so the pattern is compiled once. "840x560.webp" captures 840 and 560, while any
    // other ending does not match.
    static const QRegularExpression format(QStringLiteral(R"(^(\d+)x(\d+)\.webp$)"));
    const QRegularExpressionMatch size = format.match(parameters.value(QStringLiteral("format")));
    const UploadStore::Attachment* attachment = UploadStore::of(exchange->server()).attachmentByPath(pathId);
    const QByteArray bytes = attachment && size.hasMatch()
        ? thumbnailBytes(attachment->data, QSize(size.captured(1).toInt(), size.captured(2).toInt()))
        : QByteArray();
    // Covers an unknown attachment, a malformed size and an image that gave no thumbnail bytes;
    // the client sees the same 404 for each.
    if (bytes.isEmpty()) {
        exchange->respond(Response::error(404, QStringLiteral("File not found"), QStringLiteral("NOT_FOUND")));
        return;
    }
    serveFileBytes(exchange, bytes, "image/webp");
}

// All headers are checked before the store is touched, so a refused request leaves no upload
// behind.
void createTus(const ExchangePtr& exchange)
{
    const Request& request = exchange->request();
    UploadStore& store = UploadStore::of(exchange->server());
    if (request.header("Tus-Resumable") != "1.0.0") {
        exchange->respond(tusError(412, "Unsupported tus version"));
        return;
    }
    const std::optional<qint64> length = decimal(request.header("Upload-Length").trimmed());
    if (!length || *length > maxTusLength) {
        exchange->respond(tusError(400, "Bad Upload-Length"));
        return;
    }
    const QByteArray metadataText = request.header("Upload-Metadata");
    const auto metadata = parseMetadata(metadataText);
    // A file name is required, though its value may be empty; the type is optional and is passed
    // on empty when absent.
    if (!metadata || !metadata->contains(QStringLiteral("filename"))) {
        exchange->respond(tusError(400, "Bad Upload-Metadata"));
        return;
    }
    const UploadStore::TusUpload& upload =
        store.createTus(*exchange->userId, *length, QString::fromUtf8(metadata->value(QStringLiteral("filename"))),
                        metadata->value(QStringLiteral("type")), metadataText);
    Response response = tusReply(201);
    const QString location = locationFor(store, *exchange, upload.id);
    if (!location.isEmpty())
        response.setHeader("Location", location.toUtf8());
    // The upload already exists while the answer waits, so a client that gives up during the delay
    // still leaves it in the store.
    respondAfter(exchange, store.createDelay, response);
}

// Returns null after it has sent the 404, so callers must return without responding. An upload of
// another user gets the same answer as an unknown id.
UploadStore::TusUpload* ownUpload(const ExchangePtr& exchange)
{
    UploadStore::TusUpload* upload =
        UploadStore::of(exchange->server()).tus(exchange->request().pathParameters.value(QStringLiteral("id")));
    if (!upload || upload->userId != *exchange->userId) {
        exchange->respond(tusError(404, "No such upload"));
        return nullptr;
    }
    return upload;
}

// The override changes only the offset that is reported; the stored one, which patchTus compares
// with, stays as it was. Both numbers are written before the delay starts, so they show the state
// at the time of the request.
void headTus(const ExchangePtr& exchange)
{
    UploadStore& store = UploadStore::of(exchange->server());
    UploadStore::TusUpload* upload = ownUpload(exchange);
    if (!upload)
        return;
    Response response = tusReply(200);
    response.setHeader("Upload-Offset", store.headOffsetOverride.value_or(QByteArray::number(upload->offset)));
    response.setHeader("Upload-Length", QByteArray::number(upload->length));
    // The offset moves with each PATCH; a cached one would make the client resume at the wrong
    // place.
    response.setHeader("Cache-Control", "no-store");
    respondAfter(exchange, store.headDelay, response);
}

// Ownership comes first, then the injected failures, then the protocol checks, and only after
// those does the upload change.
void patchTus(const ExchangePtr& exchange)
{
    const Request& request = exchange->request();
    UploadStore& store = UploadStore::of(exchange->server());
    UploadStore::TusUpload* upload = ownUpload(exchange);
    if (!upload)
        return;
    // Counts down per request: with 2, the next two PATCH requests lose their connection and the
    // third is handled.
    if (store.dropPatches > 0) {
        --store.dropPatches;
        exchange->drop();
        return;
    }
    // Not reset here, so each PATCH fails with this status until it is cleared, and the offset
    // does not move.
    if (store.patchStatus) {
        respondAfter(exchange, store.patchDelay, tusError(*store.patchStatus, "Injected failure"));
        return;
    }
    if (request.header("Tus-Resumable") != "1.0.0") {
        exchange->respond(tusError(412, "Unsupported tus version"));
        return;
    }
    if (request.header("Content-Type") != "application/offset+octet-stream") {
        exchange->respond(tusError(415, "Content-Type must be application/offset+octet-stream"));
        return;
    }
    const std::optional<qint64> offset = decimal(request.header("Upload-Offset").trimmed());
    // The client must continue exactly where the store stopped; accepting another offset would
    // leave a gap or store bytes twice.
    if (!offset || *offset != upload->offset) {
        exchange->respond(tusError(409, "Upload-Offset does not match"));
        return;
    }
    QByteArray body = request.body;
    // Keeps the offset from ever passing the length, on which the test for completion below
    // depends.
    if (body.size() > upload->length - upload->offset) {
        exchange->respond(tusError(400, "Chunk past Upload-Length"));
        return;
    }
    // Works once. With a limit of 40 and a body of 100 bytes at offset 0, the reply says 40 and
    // the client has to send the other 60 again.
    if (store.acceptPartialBytes) {
        body.truncate(std::min<qint64>(*store.acceptPartialBytes, body.size()));
        store.acceptPartialBytes.reset();
    }
    // Read and cleared in one step, so only this request is cut. The kept bytes count although the
    // client gets no answer, and it has to ask for the offset with HEAD.
    const std::optional<qint64> cutOff = std::exchange(store.dropAfterPartialBytes, std::nullopt);
    if (cutOff)
        body.truncate(std::min<qint64>(*cutOff, body.size()));
    // Recorded before the offset advances, so each entry holds where its chunk began and how many
    // bytes were kept.
    upload->patches.append({upload->offset, body.size()});
    // Without keepTusBytes only the sizes are tracked, which spares the memory for large uploads.
    if (store.keepTusBytes)
        upload->data.append(body);
    upload->offset += body.size();
    // Runs before a possible drop, so an upload can be complete although the client never heard
    // so. The entry is read again below, so finishTus has to leave it valid.
    if (upload->offset == upload->length)
        store.finishTus(*upload);
    if (cutOff) {
        exchange->drop();
        return;
    }
    Response response = tusReply(204);
    response.setHeader("Upload-Offset", QByteArray::number(upload->offset));
    respondAfter(exchange, store.patchDelay, response);
}

} // namespace

void addUploadEndpoints(Router& router)
{
    router.add("POST", QStringLiteral("/user_uploads"), Access::User, postUserUpload);
    router.add("GET", QStringLiteral("/attachments"), Access::User, getAttachments);
    router.accepts("POST", QStringLiteral("/user_uploads"), {});
    router.accepts("GET", QStringLiteral("/attachments"), {});
    // Mounted at the root to match the addresses postUserUpload hands out. Public because the
    // handlers also take a session cookie or Basic credentials, which mayRead checks.
    router.add("GET", QStringLiteral("/user_uploads/{realm}/{hash}/{random}/{name}"), Access::Public, getUserUpload,
               Mount::Root);
    router.add("GET", QStringLiteral("/user_uploads/thumbnail/{realm}/{hash}/{random}/{name}/{format}"), Access::Public,
               getThumbnail, Mount::Root);
    // The tus handlers rely on userId being set, so these routes must stay at Access::User.
    router.add("POST", QStringLiteral("/tus"), Access::User, createTus);
    router.add("HEAD", QStringLiteral("/tus/{id}"), Access::User, headTus);
    router.add("PATCH", QStringLiteral("/tus/{id}"), Access::User, patchTus);
}

} // namespace devserver
