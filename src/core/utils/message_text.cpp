/*
 * Two independent edits of composer text: stripping links and inserting a spoiler block.
 */
#include "core/utils/message_text.h"

#include <QRegularExpression>

QString extractMessageText(const QString& text)
{
    static const QRegularExpression markdownLink(QStringLiteral(R"(\[([^\]]+)\]\(([^)]+)\))"));
    static const QRegularExpression lineBreakRun(QStringLiteral(R"((?:\r?\n){2,})"));
    // Links go before line breaks are collapsed, so a line holding only a link leaves no gap:
    // "a\n[x](y)\nb" ends as "a\nb".
    QString result = QString(text).remove(markdownLink).trimmed();
    return result.replace(lineBreakRun, QStringLiteral("\n")).trimmed();
}

SpoilerInsertion buildSpoilerInsertion(TextSelection selection, const QString& text)
{
    const qsizetype length = text.size();
    const bool hasRange = selection.start >= 0 && selection.end >= 0;
    // A range reaching past the text (a stale selection) is kept inside it.
    qsizetype start = hasRange ? std::min(std::min(selection.start, selection.end), length) : length;
    qsizetype end = hasRange ? std::min(std::max(selection.start, selection.end), length) : length;
    const bool hasSelection = hasRange && start != end;

    const QString fence = QStringLiteral("```");
    const QString header = QStringLiteral("spoiler Header");
    const QString block = hasSelection
        ? QLatin1Char('\n') + fence + header + QLatin1Char('\n') + text.mid(start, end - start) + QLatin1Char('\n')
            + fence + QLatin1Char('\n')
        : fence + header + QStringLiteral("\n\n") + fence;

    QString updated = text;
    updated.replace(start, end - start, block);
    // Without a selection the cursor lands 3 + 14 + 1 = 18 characters past the start, on the empty
    // line between the header and the closing fence.
    const qsizetype cursor = hasSelection ? start + block.size() : start + fence.size() + header.size() + 1;
    return {cursor, updated};
}
