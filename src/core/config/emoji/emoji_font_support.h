#pragma once

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>

// Tells whether the installed fonts can draw an emoji: one font must have a
// glyph for each of its code points (joiners and variation selectors aside),
// and draw a sequence of several as one picture, not side by side.
// The candidates are the application's default font and every family whose
// name says it holds emoji or symbols. Needs the GUI application object.
class EmojiFontSupport {
public:
    EmojiFontSupport();
    explicit EmojiFontSupport(const QStringList& families);

    bool canDisplay(const QString& emoji) const;
    const QStringList& families() const { return m_families; }

private:
    // The glyphs with an advance that the font shapes the text into.
    static int visibleGlyphs(const QFont& font, const QString& text);

    QStringList m_families;
    QList<QFont> m_fonts;
    QList<QRawFont> m_rawFonts;
};
