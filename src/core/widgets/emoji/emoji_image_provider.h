#pragma once

#include <QQuickImageProvider>

// Serves an emoji as a picture, "image://emoji/<code>" with the code as the
// server writes it ("1f389"), drawn from the system's emoji font at the
// requested size and kept by the engine's picture cache. A line of text that
// shows its emoji as these pictures is laid out without the colour font:
// FreeType keeps no glyph cache for colour bitmap fonts, so every layout of a
// text with a colour emoji decodes the emoji's bitmap again, which made
// such a line many times dearer to lay out. A code that names no character
// gives no picture.
class EmojiImageProvider : public QQuickImageProvider {
public:
    static constexpr auto providerId = "emoji";
    // The side the pictures are drawn at unless the view asks for another.
    static constexpr int defaultSide = 16;

    EmojiImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Whether this platform's text engine decodes colour emoji on every
    // layout (FreeType); elsewhere the font's own glyphs are cheap and sharp.
    static bool picturesPay();
};
