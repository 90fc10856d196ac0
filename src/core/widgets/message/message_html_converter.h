#pragma once

#include "core/widgets/message/message_document.h"

#include <QCache>
#include <QString>

// Turns a message's HTML into a MessageDocument: uploaded images, videos and
// files, spoilers and empty boxes become blocks of their own; everything
// between them becomes whitelisted rich text (emoji as characters, mention
// chips, custom emoji of the organization through "image://authorized/",
// KaTeX as its TeX). Nothing the text engine would load by itself is ever
// written. Results are kept per message id while its content and the
// organization stay the same. UI thread only.
class MessageHtmlConverter {
public:
    static constexpr int defaultCacheSize = 1000;
    static constexpr int inlineEmojiSize = 18;

    explicit MessageHtmlConverter(int cacheSize = defaultCacheSize);

    // Against AppConstants::baseUrl().
    MessageDocument convert(qint64 messageId, const QString& content);
    MessageDocument convert(qint64 messageId, const QString& content, const QString& baseUrl);

    // Without the cache.
    static MessageDocument convertHtml(const QString& content, const QString& baseUrl);

private:
    struct Cached {
        QString content;
        QString baseUrl;
        MessageDocument document;
    };
    QCache<qint64, Cached> m_cache;
};
