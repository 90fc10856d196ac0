/*
 * Derives extensions and image sizes from names and URLs by text alone, without touching the disk
 * or the network. The two extension readers differ at the edges: extensionOf gives an empty text
 * for a missing or trailing dot, while extractFileExtension parses the URL first, so a query or
 * fragment plays no part, and tells a missing dot from an empty extension.
 */
#include "core/utils/file_names.h"

#include "core/utils/format_error.h"

#include <QRegularExpression>
#include <QUrl>

QString extensionOf(const QString& name)
{
    // The last dot counts: "a.tar.GZ" gives "gz", and ".profile" gives "profile".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1).toLower();
}

const QStringList& imageExtensions()
{
    static const QStringList extensions{
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("bmp"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("svg"),
    };
    return extensions;
}

bool isImageExtension(const QString& extension)
{
    // "PNG" from a camera is as much an image as "png".
    return imageExtensions().contains(extension, Qt::CaseInsensitive);
}

std::optional<QString> extractFileExtension(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        throw FormatError(QStringLiteral("Invalid URL: ") + url);
    const QString path = parsed.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return std::nullopt;
    const QString segment = path.section(QLatin1Char('/'), -1);
    // A trailing dot is not treated as absent: "/files/name." gives an empty extension.
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return segment.mid(dot + 1).toLower();
}

std::optional<QSizeF> extractDimensionsFromUrl(const QString& url)
{
    // The \z ties the size to the very end, so a URL with a query after the name does not match.
    // "/840x560.webp" gives 840 by 560.
    static const QRegularExpression pattern(QStringLiteral(R"(/(\d+)x(\d+)\.(?:webp|png|jpg|jpeg)\z)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(url);
    if (!match.hasMatch())
        return std::nullopt;
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}
