#pragma once

#include <QString>

// The composer's text with every Markdown link (label included) removed, each
// run of blank lines collapsed to one line break, and trimmed.
QString extractMessageText(const QString& text);

// A composer selection; a negative end means no selection.
struct TextSelection {
    qsizetype start = -1;
    qsizetype end = -1;
};

struct SpoilerInsertion {
    qsizetype cursorOffset = 0;
    QString text;
    bool operator==(const SpoilerInsertion&) const = default;
};

// The composer's text with a spoiler block in place of the selection (or at
// the end when there is none), and where the cursor goes: after the block
// when text was wrapped, inside the empty block otherwise.
SpoilerInsertion buildSpoilerInsertion(TextSelection selection, const QString& text);
