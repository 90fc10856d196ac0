/*
 * Uploads a file in chunks over the TUS resumable protocol and then looks it up in the attachment
 * list to build the reply. upload() owns the chunk reader and closes it; send() creates the
 * upload, asks the server for its offset and sends chunks until that offset reaches the file's
 * length. After a lost request the server's offset, not the local one, decides where to go on.
 * m_claimed keeps the path ids already handed out, so that equal files uploaded through the same
 * client can be told apart.
 */
#include "data/messages/tus/tus_client.h"

#include "core/errors/http_exception.h"
#include "core/errors/state_error.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "core/utils/text_encoding.h"
#include "data/messages/dto/attachment_dto.h"
#include "data/messages/tus/platform_chunk_reader.h"

#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>

namespace {

constexpr auto tusVersion = "1.0.0";

// The creation request carries no token of its own on every server, so a
// cancel that arrived meanwhile is honoured before the next step.
void throwIfCancelled(const std::shared_ptr<HttpCancelToken>& token, const QString& url)
{
    if (token && token->isCancelled())
        throw HttpException(HttpException::Type::Cancelled, token->reason(), QUrl(url));
}

} // namespace

TusClient::TusClient(std::shared_ptr<HttpClient> client, ReaderFactory readerFactory)
    : m_client(client), m_api(client), m_readerFactory(std::move(readerFactory))
{
    // An empty factory is replaced by the standard choice between memory and disk; passing one
    // lets the caller supply its own reader.
    if (!m_readerFactory)
        m_readerFactory = [](const PickedFile& file) { return createPlatformChunkReader(file); };
}

QCoro::Task<UploadFileResponseDto> TusClient::upload(PickedFile file, std::shared_ptr<HttpCancelToken> cancelToken,
                                                     UploadProgress onProgress)
{
    // The reader is made and opened before any request, so an unreadable file fails without
    // leaving an upload on the server.
    std::unique_ptr<PlatformChunkReader> reader = m_readerFactory(file);
    reader->open();
    // From here on the reader is closed on every way out (also when the
    // task is dropped: the reader's destructor closes its handle).
    std::exception_ptr failure;
    try {
        UploadFileResponseDto result = co_await send(*reader, std::move(file), cancelToken, std::move(onProgress));
        reader->close();
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    reader->close();
    std::rethrow_exception(failure);
}

// Takes the reader by reference, so the caller must keep it alive until this task ends; upload()
// does so by awaiting it.
QCoro::Task<UploadFileResponseDto> TusClient::send(PlatformChunkReader& reader, PickedFile file,
                                                   std::shared_ptr<HttpCancelToken> cancelToken,
                                                   UploadProgress onProgress)
{
    const qint64 total = reader.length();
    QString length = QString::number(total);
    QString metadata = buildMetadata(file.name);
    throwIfCancelled(cancelToken, QStringLiteral("/tus"));
    const HttpResponse created = co_await m_api.createUpload(std::move(length), std::move(metadata), cancelToken);
    throwIfCancelled(cancelToken, created.url.toString());

    const QString location = QString::fromUtf8(created.header("Location")).trimmed();
    if (location.isEmpty())
        throw StateError(QStringLiteral("TUS: Location header is missing"));
    // A relative Location must be resolved against the base the creation request really used; the
    // client's own base is only the fallback.
    const QString base = created.request.baseUrl.isEmpty() ? m_client->options().baseUrl : created.request.baseUrl;
    const QString target = resolveLocation(location, base);

    // Asked even for a new upload, so the first chunk starts where the server says. This call is
    // outside the retry logic, so its failure ends the upload. For an empty file offset and total
    // are both 0 and the loop is skipped.
    qint64 offset = co_await head(target, cancelToken);
    if (offset > total)
        throw StateError(QStringLiteral("TUS: the server's offset %1 is past the file's end %2").arg(offset).arg(total));
    // Counts failed PATCH and HEAD requests together; any advance of the offset sets it back to 0.
    int triesWithoutProgress = 0;
    while (offset < total) {
        QByteArray chunk = reader.read(offset, std::min(total - offset, chunkSize));
        // A file that shrank would otherwise send the same empty chunk forever.
        if (chunk.isEmpty())
            throw StateError(QStringLiteral("TUS: the file ended at byte %1 of %2").arg(offset).arg(total));
        // co_await is not allowed inside a catch handler, so the error is kept here and the
        // recovery runs after the handler.
        std::exception_ptr lost;
        try {
            offset = co_await patch(target, offset, std::move(chunk), total, cancelToken, onProgress);
            triesWithoutProgress = 0;
        } catch (const HttpException& error) {
            // An error that cannot be resumed is rethrown at once. Otherwise the count goes up
            // before the comparison, so maxTriesWithoutProgress failures in a row are tolerated
            // and the next one is rethrown.
            if (!isResumable(error) || ++triesWithoutProgress > maxTriesWithoutProgress)
                throw;
            lost = std::current_exception();
        }
        while (lost) {
            // The chunk may have landed in part before its reply was lost:
            // the server's offset says where to go on.
            const qint64 before = offset;
            std::exception_ptr headLost;
            try {
                offset = co_await head(target, cancelToken);
                lost = nullptr;
            } catch (const HttpException& error) {
                if (!isResumable(error) || ++triesWithoutProgress > maxTriesWithoutProgress)
                    throw;
                headLost = std::current_exception();
            }
            // lost is still set, so the loop asks for the offset again.
            if (headLost)
                continue;
            if (offset > total)
                throw StateError(
                    QStringLiteral("TUS: the server's offset %1 is past the file's end %2").arg(offset).arg(total));
            // Bytes that landed before the reply was lost count as progress: if a PATCH at 0
            // breaks and HEAD then reports 300, the count starts anew. An unchanged offset keeps
            // the count, so a stalled upload comes to an end.
            if (offset > before)
                triesWithoutProgress = 0;
        }
        // Reports the confirmed offset, which can be lower than what was reported while the chunk
        // was being sent.
        if (onProgress)
            onProgress(offset, total);
    }

    const AttachmentMatch match = co_await findInAttachments(file.name, total, cancelToken);
    // Claimed only after the match, so a later upload with the same name and size prefers another
    // entry.
    m_claimed.insert(match.pathId);
    UploadFileResponseDto dto;
    dto.result = QStringLiteral("success");
    dto.url = QStringLiteral("/user_uploads/") + match.pathId;
    dto.filename = match.name;
    co_return dto;
}

// Tells whether asking for the offset and going on can help. A 409 means the offsets disagree,
// which a fresh HEAD settles, and 5xx is treated as passing; so 503 resumes and 404 does not. A
// bad response without a status counts as 0 and is not resumed.
bool TusClient::isResumable(const HttpException& error)
{
    switch (error.type()) {
    case HttpException::Type::Connection:
    case HttpException::Type::ReceiveTimeout:
        return true;
    case HttpException::Type::BadResponse: {
        const int status = error.status().value_or(0);
        return status == 409 || status >= 500;
    }
    case HttpException::Type::Cancelled:
    case HttpException::Type::Rejected:
        return false;
    }
    return false;
}

QCoro::Task<qint64> TusClient::head(QString location, std::shared_ptr<HttpCancelToken> cancelToken)
{
    HttpRequestOptions options;
    options.headers = {{"Tus-Resumable", tusVersion}};
    options.cancelToken = std::move(cancelToken);
    const HttpResponse response = co_await m_client->head(std::move(location), std::move(options));
    co_return parseOffset(response.header("Upload-Offset"));
}

QCoro::Task<qint64> TusClient::patch(QString location, qint64 offset, QByteArray chunk, qint64 total,
                                     std::shared_ptr<HttpCancelToken> cancelToken, UploadProgress onProgress)
{
    // Taken before the chunk is moved into the body, as it is needed again to check the reply.
    const qint64 length = chunk.size();
    HttpRequestOptions options;
    options.headers = {{"Tus-Resumable", tusVersion},
                       {"Upload-Offset", QByteArray::number(offset)},
                       {"Content-Type", "application/offset+octet-stream"},
                       {"Content-Length", QByteArray::number(length)}};
    options.cancelToken = std::move(cancelToken);
    if (onProgress) {
        // The client counts bytes of this request only; adding the offset turns that into progress
        // over the whole file.
        options.onSendProgress = [onProgress, offset, total](qint64 sent, qint64) { onProgress(offset + sent, total); };
    }
    HttpBody body = HttpBody::bytes(std::move(chunk), "application/offset+octet-stream");
    const HttpResponse response = co_await m_client->patch(std::move(location), std::move(body), std::move(options));
    // A server that took only part of the chunk says so; continue from there.
    const QByteArray reported = response.header("Upload-Offset");
    // Without the header, the whole chunk is taken as stored.
    if (reported.trimmed().isEmpty())
        co_return offset + length;
    const qint64 next = parseOffset(reported);
    // With 100 bytes sent at 500, 540 and 600 are accepted, while 500 and 601 fail. Refusing an
    // unchanged offset keeps send() from repeating the same chunk endlessly.
    if (next <= offset || next > offset + length) {
        throw StateError(QStringLiteral("TUS: the server reported offset %1 after %2 bytes sent at %3")
                             .arg(next)
                             .arg(length)
                             .arg(offset));
    }
    co_return next;
}

QCoro::Task<TusClient::AttachmentMatch> TusClient::findInAttachments(QString name, qint64 total,
                                                                     std::shared_ptr<HttpCancelToken> cancelToken)
{
    HttpRequestOptions options;
    options.cancelToken = std::move(cancelToken);
    const HttpResponse response = co_await m_client->get(QStringLiteral("/attachments"), {}, std::move(options));
    const QList<AttachmentDto> attachments = AttachmentDto::fromReply(response.jsonObject());
    const std::optional<AttachmentMatch> match = bestMatch(attachments, name, total, m_claimed);
    if (!match)
        throw StateError(QStringLiteral("TUS: uploaded file not found in attachments"));
    co_return *match;
}

// Builds the TUS metadata text: pairs of a key and a base64 value, split by commas. The type is
// left out when it is unknown.
QString TusClient::buildMetadata(const QString& fileName)
{
    QString metadata = QStringLiteral("filename ") + b64(fileName);
    const QString type = mimeTypeFor(fileName);
    if (!type.isEmpty())
        metadata += QStringLiteral(",type ") + b64(type);
    return metadata;
}

QString TusClient::mimeTypeFor(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString extension = fileName.mid(dot + 1).toLower();
    if (extension.isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension,
                                                           QMimeDatabase::MatchExtension);
    // The database answers "application/octet-stream" when it does not know.
    if (!type.isValid() || type.isDefault())
        return {};
    return type.name();
}

QString TusClient::resolveLocation(const QString& location, const QString& base)
{
    if (location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return location;
    // With a base path of /api/v1, a location of /tus/5 replaces the whole path, while a bare 5
    // replaces only the last segment and gives /api/5.
    return QUrl(base).resolved(QUrl(location)).toString();
}

qint64 TusClient::parseOffset(const QByteArray& header)
{
    const QByteArray text = header.trimmed();
    // A missing header reads as offset 0, the start of the file.
    if (text.isEmpty())
        return 0;
    // toLongLong() would accept a sign, so "-5" and "+5" are ruled out first. ok stays false for
    // those and for a number too large for 64 bits, and both end in the error below.
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const qint64 value = digitsOnly ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw StateError(QStringLiteral("TUS: Upload-Offset is not a number: ") + QString::fromUtf8(text.left(40)));
    return value;
}

std::optional<TusClient::AttachmentMatch> TusClient::findMatch(const QJsonArray& attachments, const QString& name,
                                                               qint64 size, const QSet<QString>& claimed)
{
    return bestMatch(AttachmentDto::listFromJson(attachments), name, size, claimed);
}

// Finds the newest entry with exactly this name and size, preferring one not yet claimed. With two
// matches created at 10 and 20 and the later one claimed, the one from 10 is returned; if both are
// claimed, the one from 20. On equal times the earlier entry in the list stays.
std::optional<TusClient::AttachmentMatch> TusClient::bestMatch(const QList<AttachmentDto>& entries,
                                                               const QString& name, qint64 size,
                                                               const QSet<QString>& claimed)
{
    std::optional<AttachmentMatch> best;
    std::optional<AttachmentMatch> bestUnclaimed;
    for (const AttachmentDto& entry : entries) {
        if (entry.name != name || entry.size != size)
            continue;
        const AttachmentMatch candidate{entry.name, entry.pathId, entry.createTime};
        if (!best || candidate.createTime > best->createTime)
            best = candidate;
        if (!claimed.contains(candidate.pathId)
            && (!bestUnclaimed || candidate.createTime > bestUnclaimed->createTime))
            bestUnclaimed = candidate;
    }
    return bestUnclaimed ? bestUnclaimed : best;
}
