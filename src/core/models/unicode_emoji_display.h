#pragma once

#include <QString>

// One emoji as the program shows it from a code point: its name between
// colons and its code point in upper-case hexadecimal without a prefix.
struct UnicodeEmojiDisplay {
    QString emojiName;
    QString emojiCode;

    bool operator==(const UnicodeEmojiDisplay&) const = default;
};
