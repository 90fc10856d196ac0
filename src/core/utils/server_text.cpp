/*
 * Shortens text to a number of characters, counting a surrogate pair as one so that no pair is
 * split.
 */
#include "core/utils/server_text.h"

namespace server_text {

QString cut(const QString& text, qsizetype maxLength)
{
    // UTF-16 units never undercount characters.
    if (text.size() <= maxLength || maxLength <= 0)
        return maxLength <= 0 ? QString() : text;
    qsizetype characters = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype next = end + (text.at(end).isHighSurrogate() && end + 1 < text.size()
                                              && text.at(end + 1).isLowSurrogate()
                                          ? 2
                                          : 1);
        if (++characters == maxLength) {
            // The last character fits exactly when nothing follows it.
            if (next == text.size())
                return text;
            // `end` still stands before the last allowed character, which gives way to the
            // ellipsis: "abcdef" cut to 4 becomes "abc" plus the ellipsis.
            break;
        }
        end = next;
    }
    // Reached when pairs made the unit count exceed the limit but the characters did not: three
    // pairs are 6 units, yet fit a limit of 4.
    if (end >= text.size())
        return text;
    return text.left(end) + QChar(0x2026);
}

} // namespace server_text
