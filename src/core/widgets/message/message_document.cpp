/*
 * Writes a parsed message body as plain text, giving each block a line that names its kind and
 * lists the fields that matter to it, then joining the lines in document order. Values go in as
 * they stand, without escaping, so a block whose text holds line breaks spans several lines.
 */
#include "core/widgets/message/message_document.h"

#include <QStringList>

namespace {

// The switch has no default, so a compiler that checks enum coverage can point out a kind added
// later. Empty breaks out to the last return.
QString describe(const MessageBlock& block)
{
    switch (block.kind) {
    case MessageBlock::Kind::RichText: {
        QString line = QStringLiteral("text: ") + block.text;
        for (qint64 id : block.mentionUserIds)
            line += QStringLiteral(" [user %1]").arg(id);
        return line;
    }
    case MessageBlock::Kind::Image: {
        // The three-argument arg() fills its places in one pass, so a percent sequence such as %20
        // in the URL is not taken for a placeholder.
        QString line = QStringLiteral("%1%2: %3").arg(block.isForeign ? QStringLiteral("foreign ") : QString(),
                                                       block.isUpload ? QStringLiteral("image") : QStringLiteral("picture"),
                                                       block.imageUrl);
        if (block.thumbnailUrl != block.imageUrl)
            line += QStringLiteral(" thumb ") + block.thumbnailUrl;
        // Tests presence, not value: a width of 0 would still print " w0".
        if (block.width)
            line += QStringLiteral(" w%1").arg(*block.width);
        if (block.height)
            line += QStringLiteral(" h%1").arg(*block.height);
        return line;
    }
    case MessageBlock::Kind::Video:
        return QStringLiteral("video: ") + block.href;
    case MessageBlock::Kind::FileTile:
        return QStringLiteral("file: %1 \"%2\"").arg(block.href, block.text);
    case MessageBlock::Kind::SpoilerHeader:
        return QStringLiteral("spoiler-header: ") + block.text;
    case MessageBlock::Kind::Spoiler:
        return QStringLiteral("spoiler: ") + block.text;
    case MessageBlock::Kind::Quote: {
        QString line = QStringLiteral("quote: ");
        if (!block.quoteHeader.isEmpty())
            line += QStringLiteral("[") + block.quoteHeader + QStringLiteral("] ");
        line += block.text;
        for (qint64 id : block.mentionUserIds)
            line += QStringLiteral(" [user %1]").arg(id);
        return line;
    }
    case MessageBlock::Kind::Empty:
        break;
    }
    return QStringLiteral("empty");
}

} // namespace

QString compactText(const MessageDocument& document)
{
    QStringList lines;
    for (const MessageBlock& block : document.blocks)
        lines << describe(block);
    return lines.join(QLatin1Char('\n'));
}
