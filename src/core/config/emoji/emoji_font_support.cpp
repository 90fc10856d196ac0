/*
 * Decides whether an emoji can be drawn by testing it against a list of font families fixed at
 * construction. The constructor keeps the families that yield a valid raw font in two parallel
 * lists. canDisplay checks glyph coverage code point by code point, then lays longer sequences out
 * and counts the glyphs that take up width. One font has to pass both tests by itself.
 */
#include "core/config/emoji/emoji_font_support.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

namespace {

// Code points that shape a sequence but need no glyph of their own.
bool isInvisibleJoiner(char32_t codePoint)
{
    return codePoint == 0x200D || codePoint == 0xFE0E || codePoint == 0xFE0F
        || (codePoint >= 0xE0020 && codePoint <= 0xE007F);
}

QStringList defaultFamilies()
{
    // The application's own family goes first and so is tried first; the contains check below
    // keeps it from being listed twice when its name also matches.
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
        // Without this, layout could borrow glyphs from other fonts, and visibleGlyphs would judge
        // a picture this family does not have.
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid()) {
            // Both lists grow together, so index i means the same font in each; m_families also
            // keeps the names rejected here.
            m_fonts.append(font);
            m_rawFonts.append(raw);
        }
    }
}

int EmojiFontSupport::visibleGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int visible = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        for (const QPointF& advance : advances)
            visible += advance.x() > 0 ? 1 : 0;
    }
    return visible;
}

bool EmojiFontSupport::canDisplay(const QString& emoji) const
{
    const QList<uint> codePoints = emoji.toUcs4();
    int shown = 0;
    // A heart with U+FE0F counts 1 and needs only the coverage test; a thumb with a skin tone
    // counts 2, so it must also shape into a single visible glyph.
    for (uint codePoint : codePoints)
        shown += isInvisibleJoiner(codePoint) ? 0 : 1;
    for (qsizetype i = 0; i < m_rawFonts.size(); ++i) {
        bool all = true;
        for (uint codePoint : codePoints) {
            if (!isInvisibleJoiner(codePoint) && !m_rawFonts[i].supportsCharacter(codePoint)) {
                all = false;
                break;
            }
        }
        // A sequence the font has no picture of would show its parts apart.
        if (all && (shown < 2 || visibleGlyphs(m_fonts[i], emoji) == 1))
            return true;
    }
    return false;
}
