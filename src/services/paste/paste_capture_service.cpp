/*
 * Turns the current clipboard content into one PasteCapture. captureNow takes a single snapshot,
 * asks it for image types, then document types, then text, and acts on the first hit, so a
 * clipboard that offers both a picture and text yields the picture. Images stay in memory as
 * bytes, while documents are streamed to disk and returned as a path. Both routes settle the name
 * through nameOf, and nothing is kept between calls except the reader.
 */
#include "services/paste/paste_capture_service.h"

#include "core/errors/storage_error.h"
#include "services/paste/clipboard_reader.h"
#include "services/paste/paste_formats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The order of formats decides, not the order in which the clipboard lists its types. The result
// points into the list passed in, so that list must outlive it; the PasteFormats lists are static
// and do.
const PasteFormat* firstOffered(const ClipboardSnapshot& snapshot, const QList<PasteFormat>& formats)
{
    for (const PasteFormat& format : formats) {
        if (snapshot.canProvide(format.mimeType))
            return &format;
    }
    return nullptr;
}

// The file's own name when it has a non-blank one, else the clipboard's
// suggestion (even an empty one), else the fallback.
QString nameOf(const ClipboardFile& file, const ClipboardSnapshot& snapshot, const QString& fallback)
{
    const QString own = file.fileName().value_or(QString()).trimmed();
    if (!own.isEmpty())
        return own;
    return snapshot.suggestedName().value_or(fallback);
}

// The last path segment: a name from the clipboard never points elsewhere.
QString spoolFileName(const QString& name)
{
    // Cuts at both kinds of slash, whatever the platform: "a/b\c.pdf" becomes "b\c.pdf" and then
    // "c.pdf", while "docs/" leaves an empty segment and so gives "pasted_file".
    const QString last = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QStringLiteral("pasted_file");
    return last;
}

} // namespace

PasteCaptureService::PasteCaptureService(std::shared_ptr<ClipboardReader> clipboard)
    : m_clipboard(std::move(clipboard))
{
}

PasteCaptureService::~PasteCaptureService() = default;

QCoro::Task<PasteCapture> PasteCaptureService::captureNow()
{
    const std::unique_ptr<ClipboardSnapshot> snapshot = m_clipboard->read();
    if (const PasteFormat* image = firstOffered(*snapshot, PasteFormats::images()))
        co_return tryReadImage(*snapshot, *image);
    if (const PasteFormat* document = firstOffered(*snapshot, PasteFormats::documents()))
        co_return tryReadSingleFile(*snapshot, *document);
    if (snapshot->canProvidePlainText())
        co_return PasteCapture{PasteCapture::Kind::text, {}, snapshot->plainText().value_or(QString())};
    co_return PasteCapture{};
}

PasteCapture PasteCaptureService::tryReadImage(ClipboardSnapshot& snapshot, const PasteFormat& format) const
{
    const std::unique_ptr<ClipboardFile> file = snapshot.file(format.mimeType);
    QByteArray bytes = file->readAll();
    const QString name = ensureImageExtension(nameOf(*file, snapshot, QStringLiteral("pasted_image")), format);
    // Taken before the bytes are moved into the result.
    const qint64 size = bytes.size();
    return PasteCapture{PasteCapture::Kind::image, PickedFile{std::nullopt, name, size, std::move(bytes)}, {}};
}

PasteCapture PasteCaptureService::tryReadSingleFile(ClipboardSnapshot& snapshot, const PasteFormat& format) const
{
    const std::unique_ptr<ClipboardFile> file = snapshot.file(format.mimeType);
    const SpoolResult spooled = spoolStreamToTempFile(*file, nameOf(*file, snapshot, QStringLiteral("pasted_document")));
    return PasteCapture{PasteCapture::Kind::document, PickedFile{spooled.path, spooled.name, spooled.size, std::nullopt},
                        {}};
}

QString PasteCaptureService::ensureImageExtension(const QString& name, const PasteFormat& format)
{
    // For JPEG, "photo.JPG" is returned unchanged, while "photo.png" becomes "photo.png.jpg": a
    // foreign extension is kept and the right one added. The format needs at least one extension,
    // because first() must not be called on an empty list.
    const QString lower = name.toLower();
    for (const QString& extension : format.extensions) {
        if (lower.endsWith(QLatin1Char('.') + extension))
            return name;
    }
    return name + QLatin1Char('.') + format.extensions.first();
}

PasteCaptureService::SpoolResult PasteCaptureService::spoolStreamToTempFile(ClipboardFile& file, const QString& name)
{
    // The X's are replaced by random characters, so two pastes of the same file name get separate
    // folders and never overwrite each other.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pasted_XXXXXX"));
    if (!folder.isValid())
        throw StorageError(QStringLiteral("Cannot create a folder for the pasted file: %1").arg(folder.errorString()));
    // Otherwise the folder and the file in it would be deleted when this function returns, before
    // the caller could use the path.
    folder.setAutoRemove(false);
    SpoolResult result{folder.filePath(spoolFileName(name)), spoolFileName(name), 0};
    QFile out(result.path);
    if (!out.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("Cannot write the pasted file %1: %2").arg(result.path, out.errorString()));
    // An empty chunk marks the end of the stream. An empty stream therefore gives an empty file
    // and size 0.
    for (QByteArray chunk = file.readChunk(); !chunk.isEmpty(); chunk = file.readChunk()) {
        if (out.write(chunk) != chunk.size())
            throw StorageError(QStringLiteral("Cannot write the pasted file %1: %2").arg(result.path, out.errorString()));
        result.size += chunk.size();
    }
    // QFile buffers its writes, so an error such as a full disk may show only here; close()
    // returns nothing to check.
    if (!out.flush())
        throw StorageError(QStringLiteral("Cannot write the pasted file %1: %2").arg(result.path, out.errorString()));
    out.close();
    return result;
}
