#pragma once

#include "core/models/unicode_emoji_display.h"

#include <QCache>
#include <QColor>
#include <QList>
#include <QString>

// One line of a message for the rows under a chat or topic title.
struct MessagePreviewText {
    // Text.StyledText markup: escaped text, mentions as bold coloured
    // names; no tag or attribute of the server, nothing that loads.
    QString styledText;
    // The emoji written into the line, in order.
    QList<UnicodeEmojiDisplay> emoji;

    bool operator==(const MessagePreviewText&) const = default;
};

// The first line of a message's server HTML: the text of its first block,
// an uploaded PNG or JPEG image as "Image", an emoji element as its
// character and a user mention as its name in the mention colour. Results
// are kept per message id while the content and the colour stay the same.
// UI thread only.
class MessagePreview {
public:
    static constexpr int defaultCacheSize = 2000;

    explicit MessagePreview(int cacheSize = defaultCacheSize);

    QString styledText(qint64 messageId, const QString& html, const QColor& mentionColor);

    // Without the cache.
    static MessagePreviewText convert(const QString& html, const QColor& mentionColor);

private:
    struct Cached {
        size_t contentHash = 0;
        qsizetype contentSize = 0;
        QRgb color = 0;
        QString styledText;
    };
    QCache<qint64, Cached> m_cache;
};
