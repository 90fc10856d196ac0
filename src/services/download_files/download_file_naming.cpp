/*
 * Splits a link or file name into a base and an extension, strips characters that file systems
 * reserve, and joins the pieces into numbered candidate names. The functions share no mutable
 * state and touch no disk, so the same input gives the same result. Splitting comes before
 * cleaning: the base and the extension are each sanitized on their own, and candidateName then
 * puts the dot between them without checking either one.
 */
#include "services/download_files/download_file_naming.h"

#include <QHash>
#include <QUrl>

namespace DownloadFileNaming {

namespace {

// Trimming comes last, so spaces that a removed character leaves at an end go as well: "? a"
// becomes " a" and then "a". The result may be empty, and each caller handles that itself.
QString removeForbidden(const QString& text)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        // The lower bound drops control characters such as tab and newline, and 0x7F is DEL. A
        // space is 0x20 exactly, so it stays inside the name.
        if (!forbidden.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept += c;
    }
    return kept.trimmed();
}

bool onlyDots(const QString& text)
{
    // Also true for an empty text, because all_of holds when there is nothing to test. "." and
    // ".." name directories, which is why names made only of dots are turned away.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('.'); });
}

} // namespace

QString fileNameOfLink(const QString& href)
{
    const QUrl url(href.trimmed());
    // The path is split while still encoded, so an encoded slash does not count as a separator:
    // "/files/a%2Fb.txt" gives the segment "a%2Fb.txt", decoded below to "a/b.txt". The query and
    // the fragment are not part of the path.
    const QString encodedPath = QString::fromUtf8(url.path(QUrl::FullyEncoded).toUtf8());
    // A path ending in "/" has an empty last section, so the result is empty for it.
    const QString lastSegment = encodedPath.section(QLatin1Char('/'), -1);
    return QUrl::fromPercentEncoding(lastSegment.toUtf8());
}

QString extractExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "archive.tar.gz" gives "gz", while "notes." and "notes" both give an empty extension.
    if (dot < 0 || dot == fileName.size() - 1)
        return {};
    return fileName.mid(dot + 1).toLower();
}

QString fileNameWithoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "archive.tar.gz" gives "archive.tar" and "notes." gives "notes". A dot at index 0 is not a
    // split point, because the base would be empty.
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    // Reached with an empty base only when the input itself is empty, since a split leaves at
    // least one character.
    return base.isEmpty() ? QString::fromLatin1(fallbackBaseName) : base;
}

QString sanitizeFileName(const QString& name)
{
    const QString cleaned = removeForbidden(name);
    // Checked after cleaning, because removing characters can produce such a name: "../" is
    // reduced to "..".
    if (cleaned.isEmpty() || onlyDots(cleaned))
        return QString::fromLatin1(fallbackBaseName);
    return cleaned;
}

QString sanitizeExtension(const QString& extension)
{
    const QString cleaned = removeForbidden(extension);
    // An empty result makes candidateName leave out the dot too.
    return onlyDots(cleaned) ? QString() : cleaned;
}

QString resolveMimeType(const QString& extension)
{
    // Built once, at the first call. The keys are lower case and the lookup is case-sensitive, so
    // "PDF" would get the generic type; extractExtension already returns lower case.
    static const QHash<QString, QString> types{
        {QStringLiteral("aac"), QStringLiteral("audio/aac")},
        {QStringLiteral("apng"), QStringLiteral("image/apng")},
        {QStringLiteral("asice"), QStringLiteral("application/vnd.etsi.asic-e+zip")},
        {QStringLiteral("asics"), QStringLiteral("application/vnd.etsi.asic-s+zip")},
        {QStringLiteral("avi"), QStringLiteral("video/x-msvideo")},
        {QStringLiteral("avif"), QStringLiteral("image/avif")},
        {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("epub"), QStringLiteral("application/epub+zip")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("heif"), QStringLiteral("image/heif")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
        {QStringLiteral("md"), QStringLiteral("text/markdown")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("mpeg"), QStringLiteral("video/mpeg")},
        {QStringLiteral("odp"), QStringLiteral("application/vnd.oasis.opendocument.presentation")},
        {QStringLiteral("ods"), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet")},
        {QStringLiteral("odt"), QStringLiteral("application/vnd.oasis.opendocument.text")},
        {QStringLiteral("otf"), QStringLiteral("font/otf")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral("pptx"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation")},
        {QStringLiteral("rar"), QStringLiteral("application/vnd.rar")},
        {QStringLiteral("sql"), QStringLiteral("application/sql")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("ttf"), QStringLiteral("font/ttf")},
        {QStringLiteral("webm"), QStringLiteral("video/webm")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("xml"), QStringLiteral("application/xml")},
        {QStringLiteral("yaml"), QStringLiteral("application/yaml")},
        {QStringLiteral("yml"), QStringLiteral("application/yaml")},
        {QStringLiteral("zip"), QStringLiteral("application/zip")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("docx"), QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
    };
    return types.value(extension, QStringLiteral("application/octet-stream"));
}

QString candidateName(const QString& baseName, const QString& extension, int attempt)
{
    // Attempt 0 is the plain name. With "report", "pdf" and 2 the result is "report (2).pdf".
    const QString base = attempt > 0 ? QStringLiteral("%1 (%2)").arg(baseName).arg(attempt) : baseName;
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

} // namespace DownloadFileNaming
