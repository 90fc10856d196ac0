/*
 * Turns message text into HTML in two layers. The block layer walks the lines, gathers them into
 * paragraphs, quotes and fenced blocks, and calls itself for the content of quotes and spoilers.
 * The inline layer then rewrites one paragraph by a fixed sequence of pattern passes over escaped
 * text, setting finished code spans and links aside behind control-character markers so that later
 * passes cannot alter them. The organization serves only to find the user id behind a mention that
 * gives just a name.
 */
#include "devserver/dev_markdown.h"

#include "devserver/dev_organization.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace devserver {

namespace {

const QHash<QString, QString>& emojiCodes()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("smile"), QStringLiteral("1f604")},   {QStringLiteral("+1"), QStringLiteral("1f44d")},
        {QStringLiteral("thumbs_up"), QStringLiteral("1f44d")}, {QStringLiteral("heart"), QStringLiteral("2764")},
        {QStringLiteral("tada"), QStringLiteral("1f389")},    {QStringLiteral("rocket"), QStringLiteral("1f680")},
        {QStringLiteral("eyes"), QStringLiteral("1f440")},    {QStringLiteral("check"), QStringLiteral("2714")},
        {QStringLiteral("laughing"), QStringLiteral("1f606")}, {QStringLiteral("fire"), QStringLiteral("1f525")}};
    return codes;
}

bool isImagePath(const QString& url)
{
    static const QRegularExpression image(QStringLiteral("\\.(png|jpe?g|gif|webp|bmp|svg)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return image.match(url).hasMatch();
}

// The inline preview of an uploaded image as the chat server writes it: a
// thumbnail in "src" that carries the full-size content type, inside a
// link to the upload.
QString inlineImage(const QString& url, const QString& label)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("png"), QStringLiteral("image/png")},  {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")}, {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")}};
    // The type follows from the lower-cased text after the last dot. "bmp" and "svg" pass
    // isImagePath but have no entry here, so they take the plain form whose "src" is the upload
    // itself.
    const QString type = types.value(url.section(QLatin1Char('.'), -1).toLower());
    if (type.isEmpty()) {
        return QStringLiteral("<div class=\"message_inline_image\"><a href=\"%1\" title=\"%2\"><img src=\"%1\"></a></div>")
            .arg(url, label);
    }
    // The upload prefix is swapped for the thumbnail one and a size is appended:
    // "/user_uploads/1/a.png" becomes "/user_uploads/thumbnail/1/a.png/840x560.webp".
    const QString thumbnail = QStringLiteral("/user_uploads/thumbnail/") + url.mid(QStringLiteral("/user_uploads/").size())
                            + QStringLiteral("/840x560.webp");
    return QStringLiteral("<div class=\"message_inline_image\"><a href=\"%1\" title=\"%2\">"
                          "<img data-original-content-type=\"%3\" src=\"%4\"></a></div>")
        .arg(url, label, type, thumbnail);
}

struct InlineResult {
    QString html;
    QStringList images;  // inline image blocks that follow the paragraph
};

// Inline Markdown of one paragraph; the text is escaped first, so every
// pattern below works on HTML-safe text.
InlineResult renderInline(const QString& text, const Organization& organization)
{
    InlineResult result;
    QString html = text.toHtmlEscaped();
    QStringList codeSpans;
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    // Code spans go first, so that links, mentions and emphasis inside them stay literal. Each is
    // replaced by \x01, its index in codeSpans and \x02. Every round removes a pair of backticks,
    // so matching again from the start comes to an end.
    for (auto match = code.match(html); match.hasMatch(); match = code.match(html)) {
        codeSpans << QStringLiteral("<code>") + match.captured(1) + QStringLiteral("</code>");
        html.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("\x01%1\x02").arg(codeSpans.size() - 1));
    }
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\(([^)\\s]+)\\)"));
    QStringList anchors;
    for (auto match = link.match(html); match.hasMatch(); match = link.match(html)) {
        const QString label = match.captured(1);
        const QString url = match.captured(2);
        // Both values go in with a single arg call. Chained calls would scan the inserted url
        // again and could take a piece such as "%20" for a place marker.
        anchors << QStringLiteral("<a href=\"%1\">%2</a>").arg(url, label);
        // The link stays in the text as well; the image block is only collected here and placed
        // after the paragraph by renderParagraph.
        if (url.startsWith(QLatin1String("/user_uploads/")) && isImagePath(url)) {
            result.images << inlineImage(url, label);
        }
        // With the whole anchor hidden behind a marker, the pass for bare addresses below cannot
        // wrap its url in a second link.
        html.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("\x03%1\x02").arg(anchors.size() - 1));
    }
    static const QRegularExpression bare(QStringLiteral("(https?://[^\\s<\\x01\\x02\\x03]+)"));
    html.replace(bare, QStringLiteral("<a href=\"\\1\">\\1</a>"));
    // Mentions must run before bold, which would otherwise consume the double asterisks. The
    // optional number names the user directly: "@_**Ann|7**" gives a silent span with user id 7
    // and the text "Ann" without "@".
    static const QRegularExpression mention(QStringLiteral("@(_?)\\*\\*([^*|]+)(?:\\|(\\d+))?\\*\\*"));
    for (auto match = mention.match(html); match.hasMatch();) {
        const bool silent = !match.captured(1).isEmpty();
        const QString name = match.captured(2);
        qint64 userId = match.captured(3).toLongLong();
        if (match.captured(3).isEmpty()) {
            for (const User& user : organization.users()) {
                // The name was taken from escaped text, so the full name is escaped too before
                // comparing; otherwise a name with "&" would not match. If several users share the
                // name, the last one wins.
                if (user.fullName.toHtmlEscaped() == name)
                    userId = user.id;
            }
        }
        // "@**all**" and its kin mention the channel, as the server marks them.
        static const QStringList wildcards{QStringLiteral("all"), QStringLiteral("everyone"),
                                           QStringLiteral("channel"), QStringLiteral("stream")};
        // A user whose full name is one of these words takes precedence, because the lookup above
        // then leaves userId non-zero.
        const bool wildcard = userId == 0 && wildcards.contains(name);
        const QString span =
            wildcard ? QStringLiteral("<span class=\"user-mention channel-wildcard-mention\" data-user-id=\"*\">@%1</span>")
                           .arg(name)
                     : QStringLiteral("<span class=\"user-mention%1\" data-user-id=\"%2\">%3%4</span>")
                           .arg(silent ? QStringLiteral(" silent") : QString(), QString::number(userId),
                                silent ? QString() : QStringLiteral("@"), name);
        html.replace(match.capturedStart(), match.capturedLength(), span);
        // The search resumes behind the inserted span, whose length differs from that of the text
        // it replaced.
        match = mention.match(html, match.capturedStart() + span.size());
    }
    static const QRegularExpression emoji(QStringLiteral(":([a-z0-9_+-]+):"));
    for (auto match = emoji.match(html); match.hasMatch();) {
        const auto found = emojiCodes().constFind(match.captured(1));
        if (found == emojiCodes().constEnd()) {
            // An unknown name stays as typed, and the search moves past it, since matching from
            // the start would find it again forever.
            match = emoji.match(html, match.capturedEnd());
            continue;
        }
        const QString span = QStringLiteral("<span aria-label=\"%1\" class=\"emoji emoji-%2\" role=\"img\" title=\"%1\">:%1:</span>")
                                 .arg(match.captured(1).replace(QLatin1Char('_'), QLatin1Char(' ')), *found);
        html.replace(match.capturedStart(), match.capturedLength(), span);
        // The span itself can contain text such as ":smile:", so the search must resume behind it
        // or it would match its own output endlessly.
        match = emoji.match(html, match.capturedStart() + span.size());
    }
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    // Bold runs before italic so that double asterisks are already gone when single ones are
    // paired.
    html.replace(bold, QStringLiteral("<strong>\\1</strong>"));
    static const QRegularExpression italic(QStringLiteral("(^|[^*])\\*([^*\\s][^*]*)\\*"));
    // The italic pattern also consumes the character before the asterisk, to check that it is not
    // another asterisk, and \1 puts it back.
    html.replace(italic, QStringLiteral("\\1<em>\\2</em>"));
    // Anchors are restored before code spans because a link label may hold a code marker: the
    // label's \x01 marker reappears with the anchor and is then filled in by the second loop.
    for (qsizetype i = 0; i < anchors.size(); ++i)
        html.replace(QStringLiteral("\x03%1\x02").arg(i), anchors.at(i));
    for (qsizetype i = 0; i < codeSpans.size(); ++i)
        html.replace(QStringLiteral("\x01%1\x02").arg(i), codeSpans.at(i));
    result.html = html;
    return result;
}

// Declared ahead because renderFence and renderBlocks call each other.
QString renderBlocks(const QStringList& lines, const Organization& organization);

QString renderParagraph(const QStringList& lines, const Organization& organization)
{
    // The lines are joined before the inline passes, so a code span or emphasis may run across a
    // line break. Breaks become br elements only afterwards.
    const InlineResult inlineResult = renderInline(lines.join(QLatin1Char('\n')), organization);
    QString html = QStringLiteral("<p>") + QString(inlineResult.html).replace(QLatin1String("\n"), QLatin1String("<br>\n"))
                 + QStringLiteral("</p>");
    for (const QString& image : inlineResult.images)
        html += QLatin1Char('\n') + image;
    return html;
}

QString renderFence(const QString& info, const QStringList& body, const Organization& organization)
{
    if (info == QLatin1String("quote"))
        return QStringLiteral("<blockquote>\n") + renderBlocks(body, organization) + QStringLiteral("\n</blockquote>");
    if (info.startsWith(QLatin1String("spoiler"))) {
        // The 7 is the length of "spoiler": the info "spoiler The end" yields the header "The
        // end". An empty header leaves the header element without a paragraph.
        const QString header = info.mid(7).trimmed();
        const QString headerHtml = header.isEmpty() ? QString() : renderParagraph({header}, organization);
        return QStringLiteral("<div class=\"spoiler-block\"><div class=\"spoiler-header\">\n") + headerHtml
             + QStringLiteral("\n</div><div class=\"spoiler-content\" aria-hidden=\"true\">\n")
             + renderBlocks(body, organization) + QStringLiteral("\n</div></div>");
    }
    const QString language = info.isEmpty() ? QString() : QStringLiteral(" data-code-language=\"%1\"").arg(info.toHtmlEscaped());
    return QStringLiteral("<div class=\"codehilite\"%1><pre><span></span><code>").arg(language)
         + body.join(QLatin1Char('\n')).toHtmlEscaped() + QStringLiteral("\n</code></pre></div>");
}

QString renderBlocks(const QStringList& lines, const Organization& organization)
{
    QStringList blocks;
    QStringList paragraph;
    // Must run before any other block is appended, so that the paragraph collected so far keeps
    // its place in front of it.
    const auto flush = [&]() {
        if (!paragraph.isEmpty())
            blocks << renderParagraph(paragraph, organization);
        paragraph.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("```"))) {
            flush();
            const QString info = trimmed.mid(3).trimmed();
            QStringList body;
            // The first line starting with a fence closes the block, whatever follows on it, so
            // fences do not nest. Without a closing line the block takes all remaining lines.
            for (++i; i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1String("```")); ++i)
                body << lines.at(i);
            blocks << renderFence(info, body, organization);
        } else if (trimmed.startsWith(QLatin1String(">"))) {
            flush();
            QStringList quoted;
            // One ">" is stripped per level, so ">> a" reaches the recursive call as "> a" and
            // becomes a quote inside the quote. A lone ">" becomes an empty line and separates
            // paragraphs.
            for (; i < lines.size() && lines.at(i).trimmed().startsWith(QLatin1String(">")); ++i)
                quoted << lines.at(i).trimmed().mid(1).trimmed();
            // The inner loop stops on the first line outside the quote; stepping back lets the
            // outer ++i land on that line instead of skipping it.
            --i;
            blocks << QStringLiteral("<blockquote>\n") + renderBlocks(quoted, organization) + QStringLiteral("\n</blockquote>");
        } else if (trimmed.isEmpty()) {
            flush();
        } else {
            paragraph << line;
        }
    }
    flush();
    return blocks.join(QLatin1Char('\n'));
}

} // namespace

QString renderMarkdown(const QString& markdown, const Organization& organization)
{
    QString text = markdown;
    // Line ends are unified first, since the split would otherwise leave a carriage return at the
    // end of each such line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return renderBlocks(text.split(QLatin1Char('\n')), organization);
}

} // namespace devserver
