/*
 * Reduces Markdown to plain text by successive pattern replacements. Lines are handled first,
 * dropping fences and quote marks; the joined text then passes through mentions, channel links,
 * emphasis and emoji, and white space is collapsed last. The order of these steps matters, as
 * later patterns would match the marks of earlier ones.
 */
#include "core/utils/markup_plain_text.h"

#include "core/config/emoji/emoji_name_table.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// "@**Name**", "@_**Name|12**" (silent), "@*group*".
QString mentionsPlain(QString text)
{
    // The optional number after the bar is dropped: "@**Ann|12**" gives "@Ann".
    static const QRegularExpression user(QStringLiteral(R"(@_?\*\*([^*|]+)(?:\|\d+)?\*\*)"));
    static const QRegularExpression group(QStringLiteral(R"(@_?\*([^*\s][^*]*)\*)"));
    text.replace(user, QStringLiteral("@\\1"));
    text.replace(group, QStringLiteral("@\\1"));
    return text;
}

// "#**channel>topic**" and "#**channel**".
QString channelLinksPlain(QString text)
{
    static const QRegularExpression topic(QStringLiteral(R"(#\*\*([^*>]+)>([^*]+)\*\*)"));
    static const QRegularExpression channel(QStringLiteral(R"(#\*\*([^*]+)\*\*)"));
    // Topics go before plain channels, whose pattern also fits "#**a>b**" and would give "#a>b"
    // instead of "#a › b".
    text.replace(topic, QStringLiteral("#\\1 › \\2"));
    text.replace(channel, QStringLiteral("#\\1"));
    return text;
}

QString emojiPlain(const QString& text)
{
    static const QRegularExpression code(QStringLiteral(R"(:([a-z0-9_+\-]+):)"));
    const EmojiNameTable& names = EmojiNameTable::bundled();
    QString out;
    qsizetype last = 0;
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString emoji = names.emojiOf(m.captured(1));
        // An unknown name stays as written, which matters for text such as "10:30:45", where
        // ":30:" has the shape of a code.
        if (emoji.isEmpty())
            continue;
        out += text.mid(last, m.capturedStart() - last) + emoji;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QString emphasisPlain(QString text)
{
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression strong(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    // The opening star must follow the start, white space or a parenthesis, so "2*3*4" keeps its
    // stars. That leading character is captured and put back.
    static const QRegularExpression em(QStringLiteral(R"((^|[\s(])\*(\S(?:.*?\S)?)\*)"));
    static const QRegularExpression strike(QStringLiteral(R"(~~(.+?)~~)"));
    static const QRegularExpression code(QStringLiteral(R"(`([^`]+)`)"));
    text.replace(link, QStringLiteral("\\1"));
    text.replace(code, QStringLiteral("\\1"));
    // Double stars go before single ones; the single-star pattern could otherwise take one star of
    // a pair and leave the rest.
    text.replace(strong, QStringLiteral("\\1"));
    text.replace(strike, QStringLiteral("\\1"));
    text.replace(em, QStringLiteral("\\1\\2"));
    return text;
}

} // namespace

QString markupPlainText(const QString& markdown)
{
    // Only the fence lines are dropped; the lines between them stay and are cleaned like any
    // others.
    static const QRegularExpression fence(QStringLiteral(R"(^\s*(```|~~~)\S*.*$)"));
    static const QRegularExpression quoteMark(QStringLiteral(R"(^\s*(>\s?)+)"));
    QStringList lines;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        // A fence line ("```quote", "```spoiler Title", "```") carries no text
        // of the message but a spoiler's title.
        if (fence.match(line).hasMatch()) {
            static const QRegularExpression spoiler(QStringLiteral(R"(^\s*```spoiler\s+(.+)$)"));
            const QRegularExpressionMatch title = spoiler.match(line);
            if (title.hasMatch())
                lines.append(title.captured(1));
            continue;
        }
        QString plain = line;
        // Nested marks go together: "> > hi" becomes "hi".
        plain.remove(quoteMark);
        lines.append(plain);
    }
    // Mentions and channel links first: their stars are no emphasis.
    QString text = emphasisPlain(channelLinksPlain(mentionsPlain(lines.join(QLatin1Char('\n')))));
    text = emojiPlain(text);
    return text.simplified();
}
