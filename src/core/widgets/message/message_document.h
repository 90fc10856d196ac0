#pragma once

#include <QList>
#include <QString>
#include <optional>

// One piece of a message body, in reading order. Rich text is ready for the
// text engine (whitelisted tags only); the other kinds are drawn by views of
// their own.
struct MessageBlock {
    enum class Kind { RichText, Image, Video, FileTile, SpoilerHeader, Spoiler, Empty, Quote };

    Kind kind = Kind::Empty;
    // RichText, Quote: the markup; SpoilerHeader, Spoiler: the plain text;
    // FileTile: the label.
    QString text;
    // Quote: the markup of the line that introduces it ("X wrote:"), or
    // empty; it is drawn inside the quote, so it never reads as the
    // header of the message.
    QString quoteHeader;
    // Image: the full-size URL (opened in the viewer).
    QString imageUrl;
    // Image: the URL fetched and shown.
    QString thumbnailUrl;
    // Image: the size read from the thumbnail's name, when it carries one.
    std::optional<int> width;
    std::optional<int> height;
    // Image: uploads carry the server's size and content type; other
    // pictures of the message do not.
    bool isUpload = false;
    // Image: a picture of another origin than the organization's. It is
    // fetched only when the user asks: fetching it would tell that host
    // when the message was read. Its host then names it.
    bool isForeign = false;
    // Video, FileTile: the link as written in the message.
    QString href;
    // RichText, Quote: users whose mention chips open a card.
    QList<qint64> mentionUserIds;

    bool operator==(const MessageBlock&) const = default;
};

struct MessageDocument {
    QList<MessageBlock> blocks;

    bool operator==(const MessageDocument&) const = default;
};

// One line per block ("text: ...", "image: ...", ...), for logs and tests.
QString compactText(const MessageDocument& document);
