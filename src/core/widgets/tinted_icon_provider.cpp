/*
 * Turns an image id into a rendered SVG: one regular expression both screens the id for
 * resourcePath() and yields the optional colour that requestImage() paints over the result.
 */
#include "core/widgets/tinted_icon_provider.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

namespace {

const QRegularExpression& idPattern()
{
    // Group 1 is the folder, 2 the name and 3 the colour: "icons/send/80ff0000" asks for
    // half-transparent red.
    static const QRegularExpression pattern(
        QStringLiteral("^(icons|images)/([a-z0-9_]+)(?:/([0-9a-fA-F]{8}|[0-9a-fA-F]{6}))?$"));
    return pattern;
}

} // namespace

TintedIconProvider::TintedIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString TintedIconProvider::resourcePath(const QString& id)
{
    const QRegularExpressionMatch match = idPattern().match(id);
    if (!match.hasMatch())
        return {};
    return QStringLiteral(":/Halvory/assets/%1/%2.svg").arg(match.captured(1), match.captured(2));
}

QImage TintedIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QString path = resourcePath(id);
    QImageReader reader(path);
    if (path.isEmpty() || !reader.canRead()) {
        if (size)
            *size = {};
        return {};
    }
    const QSize natural = reader.size();
    // A request with a zero or negative side falls back to the natural size; otherwise the icon is
    // fitted inside it, so 24x48 asked at 48x48 stays 24x48.
    QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : natural;
    target = natural.scaled(target, Qt::KeepAspectRatio);
    reader.setScaledSize(target);
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QString colour = idPattern().match(id).captured(3);
    if (!colour.isEmpty()) {
        QPainter painter(&image);
        // SourceIn keeps the alpha already drawn and replaces only the colour, so smoothed edges
        // stay smooth.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor(QLatin1Char('#') + colour));
    }
    if (size)
        *size = image.size();
    return image;
}
