/*
 * Takes the first run of non-space characters from both texts and compares the two runs, so a file
 * name after the digits has no effect.
 */
#include "domain/common/usecases/index_checksum.h"

namespace {

// QChar::isSpace leaves out U+FEFF, which editors put before the digits.
bool isChecksumSpace(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

} // namespace

QString firstChecksumPiece(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isChecksumSpace(text.at(start)))
        ++start;
    qsizetype end = start;
    while (end < text.size() && !isChecksumSpace(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

bool isIndexChecksumMatching(const QString& checksumText, const QString& indexSha256)
{
    const QString expected = firstChecksumPiece(checksumText);
    // Without the emptiness test, two blank texts would count as a match.
    return !expected.isEmpty() && expected == firstChecksumPiece(indexSha256);
}
