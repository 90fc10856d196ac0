#pragma once

#include "devserver/dev_exchange.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSize>

class DevServer;

namespace devserver {

// Upload paths that behave unlike a stored file, for the client's media
// tests: redirects (to this server or another, in chains or loops), files
// that are refused, and files anyone may read. Tests reach it with of(server).
class MediaFixtures : public QObject {
    Q_OBJECT
public:
    struct Redirect {
        int status = 302;
        QString location;
    };

    static MediaFixtures& of(DevServer& server);
    explicit MediaFixtures(QObject* parent = nullptr);

    QHash<QString, Redirect> redirects;      // path -> where it points
    QHash<QString, QByteArray> publicFiles;  // path -> bytes served without credentials
    QSet<QString> forbidden;                 // paths answered 403
    // Paths whose bytes are sent a chunk at a time, one chunk per interval.
    struct SlowFile {
        QByteArray data;
        qint64 chunkBytes = 16 * 1024;
        int intervalMs = 20;
    };
    QHash<QString, SlowFile> slowFiles;

    // Answers the request when its path is a fixture; false otherwise.
    bool answer(const ExchangePtr& exchange);
};

// Serves bytes as a file does: the whole body, or one "bytes=a-b" range as
// 206 with Content-Range (416 when it lies outside).
void serveFileBytes(const ExchangePtr& exchange, const QByteArray& data, const QByteArray& contentType);

// The upload's image scaled to fit the size, as WebP where the image plugins
// can write it (PNG otherwise); empty when the bytes are no image.
QByteArray thumbnailBytes(const QByteArray& image, QSize bounds);

} // namespace devserver
