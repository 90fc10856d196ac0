#pragma once

#include "core/models/unicode_emoji_display.h"

#include <QCache>
#include <QColor>
#include <QList>
#include <QString>

// How a preview writes its emoji: as characters of the emoji font, or as
// pictures of the emoji image provider (where the platform's text engine
// decodes a colour emoji on every layout, a row showing one costs many
// times as much to lay out as one without).
enum class PreviewEmoji { characters, pictures };

// One line of a message for the rows under a chat or topic title.
struct MessagePreviewText {
    // Text.StyledText markup: escaped text, mentions as bold coloured
    // names, emoji as characters or as pictures of the program's own emoji
    // provider; no tag or attribute of the server, nothing it names loads.
    QString styledText;
    // The emoji written into the line, in order.
    QList<UnicodeEmojiDisplay> emoji;

    bool operator==(const MessagePreviewText&) const = default;
};

// The first line of a message's server HTML: the text of its first block,
// an uploaded PNG or JPEG image as "Image", an emoji element as its
// character (or picture) and a user mention as its name in the mention
// colour. Results are kept per message id while the content and the colour
// stay the same. UI thread only.
class MessagePreview {
public:
    static constexpr int defaultCacheSize = 2000;
    // The side of an emoji picture: the line's text is 13 px.
    static constexpr int emojiSide = 16;

    explicit MessagePreview(int cacheSize = defaultCacheSize, PreviewEmoji emoji = platformEmoji());

    QString styledText(qint64 messageId, const QString& html, const QColor& mentionColor);

    // Without the cache.
    static MessagePreviewText convert(const QString& html, const QColor& mentionColor,
                                      PreviewEmoji emoji = PreviewEmoji::characters);
    // Pictures where the text engine pays for colour emoji on each layout.
    static PreviewEmoji platformEmoji();

private:
    struct Cached {
        size_t contentHash = 0;
        qsizetype contentSize = 0;
        QRgb color = 0;
        QString styledText;
    };
    QCache<qint64, Cached> m_cache;
    PreviewEmoji m_emoji;
};
