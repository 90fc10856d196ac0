/*
 * Serves files from tables that tests fill in, and holds the byte-range and thumbnail helpers used
 * for file replies. The answer method looks the request path up in each table in turn and reports
 * whether it replied, so the caller knows whether to carry on. Slow files go out through a
 * timer-driven device, while public files go through serveFileBytes, which honours a Range header.
 */
#include "devserver/endpoints/media_fixtures.h"

#include "devserver/dev_server.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTimer>
#include <cstring>

namespace devserver {

namespace {

// A body that becomes readable a chunk at a time.
class TrickleDevice : public QIODevice {
public:
    // The chunk is at least one byte: with 0 the released count would never reach the end and the
    // timer would never stop.
    TrickleDevice(QByteArray data, qint64 chunkBytes, int intervalMs)
        : m_data(std::move(data)), m_chunkBytes(std::max<qint64>(1, chunkBytes))
    {
        open(QIODevice::ReadOnly);
        m_timer.setInterval(intervalMs);
        // Each tick releases one more chunk, and the last one may be short. With 40 bytes in
        // chunks of 16, the count goes 16, 32, 40 and the timer stops at the third tick.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_released = std::min<qint64>(m_data.size(), m_released + m_chunkBytes);
            if (m_released == m_data.size())
                m_timer.stop();
            Q_EMIT readyRead();
        });
        m_timer.start();
    }

    bool isSequential() const override { return true; }
    // Compared with the whole data, not the released part, so a pause between chunks isn't taken
    // for the end.
    bool atEnd() const override { return m_read >= m_data.size(); }
    qint64 bytesAvailable() const override { return m_released - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Gives 0 when all released bytes are read, which tells the reader to wait for the next
        // readyRead.
        const qint64 count = std::min(max, m_released - m_read);
        std::memcpy(out, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_chunkBytes;
    qint64 m_released = 0;
    qint64 m_read = 0;
    QTimer m_timer;
};

} // namespace

MediaFixtures& MediaFixtures::of(DevServer& server)
{
    if (auto* existing = server.findChild<MediaFixtures*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    // The server becomes the parent, so the next call finds this object and it is deleted with the
    // server.
    return *new MediaFixtures(&server);
}

MediaFixtures::MediaFixtures(QObject* parent) : QObject(parent) {}

// The order of the tables decides when a path is in several: a redirect wins over a refusal, then
// come slow files and public files.
bool MediaFixtures::answer(const ExchangePtr& exchange)
{
    const QString path = exchange->request().path;
    if (const auto redirect = redirects.constFind(path); redirect != redirects.constEnd()) {
        Response response = Response::text(redirect->status, {});
        response.setHeader("Location", redirect->location.toUtf8());
        exchange->respond(response);
        return true;
    }
    if (forbidden.contains(path)) {
        exchange->respond(Response::error(403, QStringLiteral("You are not allowed to read this file"),
                                          QStringLiteral("UNAUTHORIZED")));
        return true;
    }
    if (const auto slow = slowFiles.constFind(path); slow != slowFiles.constEnd()) {
        Response response;
        response.setHeader("Content-Type", "application/octet-stream");
        response.bodyDevice = std::make_shared<TrickleDevice>(slow->data, slow->chunkBytes, slow->intervalMs);
        response.bodyLength = slow->data.size();
        exchange->respond(response);
        return true;
    }
    if (const auto file = publicFiles.constFind(path); file != publicFiles.constEnd()) {
        serveFileBytes(exchange, *file, "application/octet-stream");
        return true;
    }
    return false;
}

void serveFileBytes(const ExchangePtr& exchange, const QByteArray& data, const QByteArray& contentType)
{
    Response response;
    response.setHeader("Content-Type", contentType.isEmpty() ? QByteArray("application/octet-stream") : contentType);
    response.setHeader("Accept-Ranges", "bytes");
    QByteArray body = data;
    static const QRegularExpression range(QStringLiteral(R"(^bytes=(\d*)-(\d*)$)"));
    const QRegularExpressionMatch match = range.match(QString::fromLatin1(exchange->request().header("Range").trimmed()));
    // A header that doesn't fit the pattern, such as a list of ranges or a bare "bytes=-", is
    // ignored and the whole body is sent.
    if (match.hasMatch() && !(match.captured(1).isEmpty() && match.captured(2).isEmpty())) {
        const qint64 size = data.size();
        qint64 first = match.captured(1).toLongLong();
        qint64 last = match.captured(2).isEmpty() ? size - 1 : match.captured(2).toLongLong();
        // For 100 bytes, "bytes=-30" gives 70 to 99; asking for more than there is starts at 0.
        if (match.captured(1).isEmpty()) { // the last N bytes
            first = std::max<qint64>(0, size - match.captured(2).toLongLong());
            last = size - 1;
        }
        // An end past the data is cut back: "bytes=90-200" of 100 bytes gives 90 to 99. Empty data
        // leaves last at -1 and is refused below.
        last = std::min(last, size - 1);
        if (first >= size || first > last) {
            Response refused = Response::text(416, {});
            refused.setHeader("Content-Range", "bytes */" + QByteArray::number(size));
            exchange->respond(refused);
            return;
        }
        response.status = 206;
        response.setHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                                + QByteArray::number(size));
        body = data.mid(first, last - first + 1);
    }
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    response.bodyDevice = buffer;
    response.bodyLength = body.size();
    exchange->respond(response);
}

QByteArray thumbnailBytes(const QByteArray& image, QSize bounds)
{
    QImage decoded = QImage::fromData(image);
    if (decoded.isNull())
        return {};
    // Images are only ever shrunk: 200x100 in bounds of 100x100 becomes 100x50, while a smaller
    // image keeps its size.
    if (decoded.width() > bounds.width() || decoded.height() > bounds.height())
        decoded = decoded.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    decoded.save(&buffer, webp ? "WEBP" : "PNG");
    return bytes;
}

} // namespace devserver
