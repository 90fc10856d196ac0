#include "devserver/endpoints/media_fixtures.h"

#include "devserver/dev_server.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>

namespace devserver {

MediaFixtures& MediaFixtures::of(DevServer& server)
{
    if (auto* existing = server.findChild<MediaFixtures*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new MediaFixtures(&server);
}

MediaFixtures::MediaFixtures(QObject* parent) : QObject(parent) {}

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
    if (match.hasMatch() && !(match.captured(1).isEmpty() && match.captured(2).isEmpty())) {
        const qint64 size = data.size();
        qint64 first = match.captured(1).toLongLong();
        qint64 last = match.captured(2).isEmpty() ? size - 1 : match.captured(2).toLongLong();
        if (match.captured(1).isEmpty()) { // the last N bytes
            first = std::max<qint64>(0, size - match.captured(2).toLongLong());
            last = size - 1;
        }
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
