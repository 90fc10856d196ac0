#include "core/config/emoji/emoji_font_support.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// Code points that shape a sequence but need no glyph of their own.
bool isInvisibleJoiner(char32_t codePoint)
{
    return codePoint == 0x200D || codePoint == 0xFE0E || codePoint == 0xFE0F
        || (codePoint >= 0xE0020 && codePoint <= 0xE007F);
}

QStringList defaultFamilies()
{
    QStringList families{QGuiApplication::font().family()};
    for (const QString& family : QFontDatabase::families()) {
        if ((family.contains(QLatin1String("emoji"), Qt::CaseInsensitive)
             || family.contains(QLatin1String("symbol"), Qt::CaseInsensitive))
            && !families.contains(family))
            families.append(family);
    }
    return families;
}

} // namespace

EmojiFontSupport::EmojiFontSupport() : EmojiFontSupport(defaultFamilies()) {}

EmojiFontSupport::EmojiFontSupport(const QStringList& families) : m_families(families)
{
    for (const QString& family : families) {
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid())
            m_fonts.append(raw);
    }
}

bool EmojiFontSupport::canDisplay(const QString& emoji) const
{
    const QList<uint> codePoints = emoji.toUcs4();
    for (const QRawFont& font : m_fonts) {
        bool all = true;
        for (uint codePoint : codePoints) {
            if (!isInvisibleJoiner(codePoint) && !font.supportsCharacter(codePoint)) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}
