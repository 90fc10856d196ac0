/*
 * Computes the composer's edits from plain text and offsets. An edit of the selection first has
 * rangeOf() turn the raw offsets into an ordered range inside the text, then replaced() builds the
 * new text, and the caret is derived from the insertion point and the length of what was put in.
 * Mentions are found by matching one pattern over the whole text and keeping the match that ends
 * at the caret. Only replaceRange() writes to a live document.
 */
#include "core/widgets/message_input/composer_controller.h"

#include "core/utils/file_names.h"
#include "core/utils/file_size.h"

#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

const QString spoilerOpening = QStringLiteral("```spoiler Header");
const QString fence = QStringLiteral("```");

// Where an operation acts: the insertion point, the end of the replaced
// range and whether text is selected. Without a valid selection both stand
// at the end of the text.
struct Range {
    int insertion = 0;
    int end = 0;
    bool hasSelection = false;
};

// The offsets may come in either order, as in a selection made backwards. One negative offset
// voids both: (-1, 3) on a text of 5 gives 5 and 5. Offsets past the end are cut to the length,
// and a range that collapses by this counts as no selection: (7, 9) on the same text also gives 5
// and 5.
Range rangeOf(const QString& text, int a, int b)
{
    const int start = std::min(a, b);
    const int end = std::max(a, b);
    const int length = int(text.size());
    if (start < 0 || end < 0)
        return {length, length, false};
    const int clampedStart = std::min(start, length);
    const int clampedEnd = std::min(end, length);
    return {clampedStart, clampedEnd, clampedStart != clampedEnd};
}

QString replaced(const QString& text, const Range& range, const QString& replacement)
{
    QString result = text;
    // A collapsed range has length 0, so the same call then inserts without removing anything.
    result.replace(range.insertion, range.end - range.insertion, replacement);
    return result;
}

// Names are written in any script: the query takes letters, their marks
// and digits of every language.
const QRegularExpression& mentionPattern()
{
    // Group 1 is the start of the text or one whitespace character, so "a@b" is no mention. Group
    // 2 is the name so far and stays empty after a bare "@".
    static const QRegularExpression pattern(QStringLiteral("(^|\\s)@([\\p{L}\\p{M}\\p{N}_]+)?"));
    return pattern;
}

} // namespace

ComposerEdit ComposerController::inlineFormat(const QString& text, int start, int end, const QString& prefix,
                                              const QString& suffix)
{
    const Range range = rangeOf(text, start, end);
    const QString selected = range.hasSelection ? text.mid(range.insertion, range.end - range.insertion) : QString();
    const QString replacement = prefix + selected + suffix;
    // With "**" on both sides and "ab" selected in "ab", the result is "**ab**" and the caret 6,
    // behind the suffix. With the caret at 0 and no selection it is "****ab" and 2, between the
    // two.
    const int caret = range.insertion + int(range.hasSelection ? replacement.size() : prefix.size());
    return {replaced(text, range, replacement), caret};
}

ComposerEdit ComposerController::buildSpoilerInsertion(const QString& text, int start, int end)
{
    const Range range = rangeOf(text, start, end);
    if (range.hasSelection) {
        const QString selected = text.mid(range.insertion, range.end - range.insertion);
        // The leading line break puts the opening fence on a line of its own even when the
        // selection starts in the middle of one. The caret goes below the closing fence.
        const QString block = QLatin1Char('\n') + spoilerOpening + QLatin1Char('\n') + selected + QLatin1Char('\n')
                            + fence + QLatin1Char('\n');
        return {replaced(text, range, block), range.insertion + int(block.size())};
    }
    const QString block = spoilerOpening + QStringLiteral("\n\n") + fence;
    // The opening line has 17 characters and its line break is the 18th, so an insertion at 0
    // gives caret 18, between the two line breaks.
    return {replaced(text, range, block), range.insertion + int(spoilerOpening.size()) + 1};
}

ComposerEdit ComposerController::newline(const QString& text, int start, int end)
{
    return insertText(text, start, end, QStringLiteral("\n"));
}

ComposerEdit ComposerController::insertText(const QString& text, int start, int end, const QString& inserted)
{
    const Range range = rangeOf(text, start, end);
    return {replaced(text, range, inserted), range.insertion + int(inserted.size())};
}

std::optional<MentionQuery> ComposerController::mentionAt(const QString& text, int caret)
{
    QRegularExpressionMatchIterator matches = mentionPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A match takes the whole run of name characters, so a caret inside the name finds
        // nothing: in "@ann" only caret 4 fits, not 2.
        if (match.capturedEnd(0) == caret)
            return MentionQuery{int(match.capturedStart(0)), int(match.capturedEnd(0)), int(match.capturedLength(1)),
                                match.captured(2)};
    }
    return std::nullopt;
}

std::optional<MentionQuery> ComposerController::openMentionAt(const QString& text, int caret)
{
    if (caret <= 0)
        return std::nullopt;
    return mentionAt(text, caret);
}

ComposerEdit ComposerController::insertMention(const QString& text, int caret, const QString& fullName)
{
    const QString mention = QStringLiteral("@**") + fullName + QStringLiteral("**");
    // A field without a caret writes at the end.
    const int at = (caret < 0 || caret > text.size()) ? int(text.size()) : caret;
    if (const std::optional<MentionQuery> match = mentionAt(text, at)) {
        // The whitespace before "@" belongs to the match and is kept through leadLength. "hi @an"
        // with caret 6 matches from 2 with lead 1; for "Ann" the result is "hi @**Ann** " and the
        // caret 12.
        const QString result =
            text.left(match->start + match->leadLength) + mention + text.mid(match->end) + QLatin1Char(' ');
        return {result, int(result.size())};
    }
    // Nothing was typed to replace, so no text is removed and no space is added.
    return {text.left(at) + mention + text.mid(at), at + int(mention.size())};
}

bool ComposerController::sendAllowed(bool hasText, bool hasUploads, bool uploading, bool hasWaiting)
{
    // A running upload holds back text and finished uploads, but not waiting messages.
    return ((hasText || hasUploads) && !uploading) || hasWaiting;
}

bool ComposerController::submitEditAllowed(bool sendAllowed, bool isEdited)
{
    // A changed edit can be submitted even when sending is not allowed, for example with its text
    // emptied.
    return sendAllowed || isEdited;
}

std::optional<double> ComposerController::computeProgress(std::optional<qint64> bytesSent, std::optional<qint64> total)
{
    if (!bytesSent || !total || *total <= 0)
        return std::nullopt;
    const double quotient = double(*bytesSent) / double(*total);
    if (!std::isfinite(quotient))
        return std::nullopt;
    // More bytes sent than the total still reads as complete: 120 of 100 gives 1.
    return std::clamp(quotient, 0.0, 1.0);
}

DropKind ComposerController::classifyDrop(const QString& name, const std::optional<QString>& path,
                                          const std::optional<QByteArray>& bytes)
{
    // The name alone decides whether this is an image; for other files neither path nor bytes are
    // looked at.
    if (!isImageExtension(extensionOf(name)))
        return DropKind::file;
    // A path wins over bytes when both are given. An empty path counts as none, while empty but
    // present bytes still count as bytes.
    if (path && !path->isEmpty())
        return DropKind::imageFromPath;
    if (bytes)
        return DropKind::imageFromBytes;
    return DropKind::skipped;
}

QVariant ComposerController::mentionQuery(const QString& text, int caret) const
{
    const std::optional<MentionQuery> match = openMentionAt(text, caret);
    // A bare "@" gives a valid variant with an empty text, which keeps it apart from the invalid
    // variant of no mention.
    return match ? QVariant(match->query) : QVariant();
}

double ComposerController::progress(double bytesSent, double total) const
{
    // A negative number stands for an unknown amount, and NaN fails the comparison as well; both
    // end as -1.
    const auto known = [](double v) { return v >= 0 ? std::optional<qint64>(qint64(v)) : std::nullopt; };
    return computeProgress(known(bytesSent), known(total)).value_or(-1);
}

void ComposerController::replaceRange(QQuickTextDocument* document, int from, int to, const QString& replacement) const
{
    if (!document || !document->textDocument())
        return;
    QTextCursor cursor(document->textDocument());
    // The count includes the document's final paragraph separator: "abc" counts 4, and the last
    // position a cursor can take is 3.
    const int last = cursor.document()->characterCount() - 1;
    cursor.beginEditBlock();
    cursor.setPosition(std::clamp(from, 0, last));
    // The anchor stays at the first position, so insertText() replaces what lies between, also
    // when to is before from.
    cursor.setPosition(std::clamp(to, 0, last), QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    cursor.endEditBlock();
}

QString ComposerController::fileSize(double bytes) const
{
    return formatFileSize(qint64(bytes));
}
