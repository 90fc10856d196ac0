#pragma once

#include "data/messages/api/messages_api_client.h"
#include "data/messages/dto/upload_file_response_dto.h"
#include "domain/messages/entities/upload_file_request_entity.h"

#include <QJsonArray>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class HttpCancelToken;
class HttpException;
class HttpClient;
class PlatformChunkReader;
struct AttachmentDto;

// Sends a file by the tus 1.0.0 protocol at "/tus": create, ask the offset,
// PATCH the chunks one after the other, then find the finished file among
// the user's attachments. HEAD, PATCH and the attachments query go through
// the shared HTTP client, so they carry the usual credentials.
class TusClient {
public:
    static constexpr qint64 chunkSize = 5 * 1024 * 1024;
    // A chunk whose reply is lost to a cut connection, a time-out, a server
    // error or a disputed offset is resumed from the server's offset; the
    // upload fails only after this many such tries in a row gain nothing.
    static constexpr int maxTriesWithoutProgress = 3;

    using ReaderFactory = std::function<std::unique_ptr<PlatformChunkReader>(const PickedFile&)>;

    // `readerFactory` defaults to createPlatformChunkReader.
    explicit TusClient(std::shared_ptr<HttpClient> client, ReaderFactory readerFactory = {});

    QCoro::Task<UploadFileResponseDto> upload(PickedFile file, std::shared_ptr<HttpCancelToken> cancelToken,
                                              UploadProgress onProgress);

    struct AttachmentMatch {
        QString name;
        QString pathId;
        qint64 createTime = 0;
        bool operator==(const AttachmentMatch&) const = default;
    };

    // "filename <b64 name>" and, when the extension has a MIME type, ",type <b64 type>".
    static QString buildMetadata(const QString& fileName);
    // The MIME type of the name's last extension, lower-cased; empty when unknown.
    static QString mimeTypeFor(const QString& fileName);
    // An http(s) location as it stands, anything else resolved against `base`.
    static QString resolveLocation(const QString& location, const QString& base);
    // Whether a failed chunk is worth resuming (see maxTriesWithoutProgress).
    static bool isResumable(const HttpException& error);
    // A decimal "Upload-Offset"; absent gives 0; anything else a StateError.
    static qint64 parseOffset(const QByteArray& header);
    // The entry of that name and size with the greatest create time (the
    // first on a tie), preferring one whose path id is not in `claimed`.
    static std::optional<AttachmentMatch> findMatch(const QJsonArray& attachments, const QString& name, qint64 size,
                                                    const QSet<QString>& claimed = {});

private:
    static std::optional<AttachmentMatch> bestMatch(const QList<AttachmentDto>& entries, const QString& name,
                                                    qint64 size, const QSet<QString>& claimed);
    QCoro::Task<UploadFileResponseDto> send(PlatformChunkReader& reader, PickedFile file,
                                            std::shared_ptr<HttpCancelToken> cancelToken, UploadProgress onProgress);
    QCoro::Task<qint64> head(QString location, std::shared_ptr<HttpCancelToken> cancelToken);
    QCoro::Task<qint64> patch(QString location, qint64 offset, QByteArray chunk, qint64 total,
                              std::shared_ptr<HttpCancelToken> cancelToken, UploadProgress onProgress);
    QCoro::Task<AttachmentMatch> findInAttachments(QString name, qint64 total,
                                                   std::shared_ptr<HttpCancelToken> cancelToken);

    std::shared_ptr<HttpClient> m_client;
    MessagesApiClient m_api;
    ReaderFactory m_readerFactory;
    // Path ids earlier uploads resolved to, so two uploads of the same name
    // and size never resolve to the same attachment.
    QSet<QString> m_claimed;
};
