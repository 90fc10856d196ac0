#include "core/widgets/emoji/emoji_image_provider.h"

#include "core/config/theme/bundled_fonts.h"
#include "core/widgets/emoji/emoji_code.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

} // namespace

EmojiImageProvider::EmojiImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage EmojiImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    if (size)
        *size = {};
    const char32_t codePoint = emojiCodePoint(id);
    if (codePoint == replacementCharacter)
        return {};
    // The text lays the picture out at the size its markup names and draws
    // it at the picture's own: the two must agree.
    const int side = requestedSize.width() > 0 ? requestedSize.width() : defaultSide;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Named, not left to the default font: its fallback may be a
    // monochrome font that has the emoji.
    QFont font;
    font.setFamilies(colourEmojiFamilies());
    // A colour emoji's bitmap fills about its font size; a little under the
    // side keeps it inside the picture.
    font.setPixelSize(std::max(1, side * 7 / 8));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    painter.end();
    if (size)
        *size = image.size();
    return image;
}

bool EmojiImageProvider::picturesPay()
{
#if defined(Q_OS_WIN) || defined(Q_OS_APPLE)
    return false;
#else
    return true;
#endif
}
