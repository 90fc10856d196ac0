/*
 * Copies what a paste may need out of the clipboard's MIME data, then answers questions from that
 * copy. Encoded images and documents are held as bytes by MIME type, a single copied file only as
 * its path, and a decoded bitmap is turned into PNG when neither an encoded image nor a file is
 * there. Asking for a type yields a reader over the bytes or over the file on disk.
 */
#include "services/paste/mime_data_snapshot.h"

#include "core/errors/app_error.h"
#include "services/paste/paste_formats.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

namespace {

constexpr qint64 kChunkSize = 256 * 1024;

// Content held in memory: an image or a document put on the clipboard as data.
class MemoryFile : public ClipboardFile {
public:
    explicit MemoryFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    std::optional<QString> fileName() const override { return std::nullopt; }
    QByteArray readAll() override { return m_bytes; }
    QByteArray readChunk() override
    {
        // Past the end mid() gives an empty array, which marks the end. 600,000 bytes come as
        // 262,144, 262,144 and 75,712, then empty.
        const QByteArray chunk = m_bytes.mid(m_offset, kChunkSize);
        m_offset += chunk.size();
        return chunk;
    }

private:
    QByteArray m_bytes;
    qsizetype m_offset = 0;
};

// A copied file on disk, read from its path.
class LocalFile : public ClipboardFile {
public:
    // The file is built from the member path, not the moved-from argument, so m_path must stay
    // declared before m_file.
    explicit LocalFile(QString path) : m_path(std::move(path)), m_file(m_path) {}

    std::optional<QString> fileName() const override { return QFileInfo(m_path).fileName(); }
    QByteArray readAll() override
    {
        open();
        // Reads from the current position: after some chunks, only the rest is returned.
        return checked(m_file.readAll());
    }
    QByteArray readChunk() override
    {
        open();
        return checked(m_file.read(kChunkSize));
    }

private:
    void open()
    {
        // Opened on the first read and kept open, so successive chunks continue where the last one
        // stopped.
        if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Cannot read the copied file %1: %2").arg(m_path, m_file.errorString()));
    }
    QByteArray checked(QByteArray bytes)
    {
        // A failed read also returns empty bytes, which would pass for the end of the file without
        // this check.
        if (m_file.error() != QFileDevice::NoError)
            throw AppError(QStringLiteral("Cannot read the copied file %1: %2").arg(m_path, m_file.errorString()));
        return bytes;
    }

    QString m_path;
    QFile m_file;
};

} // namespace

MimeDataSnapshot::MimeDataSnapshot(const QMimeData& data)
{
    for (const QList<PasteFormat>* group : {&PasteFormats::images(), &PasteFormats::documents()}) {
        for (const PasteFormat& format : *group) {
            if (data.hasFormat(format.mimeType))
                m_bytes.insert(format.mimeType, data.data(format.mimeType));
        }
    }
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    // Several copied files, or a web link, leave the path empty and offer no file.
    if (urls.size() == 1 && urls.first().isLocalFile())
        m_localFile = urls.first().toLocalFile();
    // Must follow the two steps above, as it depends on what they found.
    if (!hasEncodedImage() && m_localFile.isEmpty())
        takeDecodedImage(data);
    m_hasText = data.hasText();
    if (m_hasText)
        m_text = data.text();
}

bool MimeDataSnapshot::hasEncodedImage() const
{
    for (const PasteFormat& format : PasteFormats::images()) {
        if (m_bytes.contains(format.mimeType))
            return true;
    }
    return false;
}

// A bitmap handed over only decoded (a screenshot key on Windows, an image
// copied within this program) is offered as PNG, or pasting it does nothing.
void MimeDataSnapshot::takeDecodedImage(const QMimeData& data)
{
    if (!data.hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
        m_bytes.insert(QStringLiteral("image/png"), png);
}

QString MimeDataSnapshot::localFileType() const
{
    // Checked on every call, because the file can vanish after the snapshot was taken; a folder
    // has no type either.
    if (m_localFile.isEmpty() || !QFileInfo(m_localFile).isFile())
        return {};
    const PasteFormat* format = PasteFormats::forFileName(QFileInfo(m_localFile).fileName());
    return format ? format->mimeType : QString();
}

bool MimeDataSnapshot::canProvide(const QString& mimeType) const
{
    return m_bytes.contains(mimeType) || localFileType() == mimeType;
}

std::unique_ptr<ClipboardFile> MimeDataSnapshot::file(const QString& mimeType)
{
    // Bytes from the clipboard win over a copied file of the same type.
    if (const auto bytes = m_bytes.constFind(mimeType); bytes != m_bytes.constEnd())
        return std::make_unique<MemoryFile>(*bytes);
    if (localFileType() == mimeType)
        return std::make_unique<LocalFile>(m_localFile);
    throw AppError(QStringLiteral("The clipboard holds no %1").arg(mimeType));
}
