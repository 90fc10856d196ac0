#pragma once

#include <QString>

// The character an emoji code ("1f604") names: the trimmed code read as one
// hexadecimal number. Anything else (empty, a sequence "1f1fa-1f1f8", beyond
// U+10FFFF, a surrogate) is U+FFFD.
QString emojiCharacter(const QString& code);
char32_t emojiCodePoint(QStringView code);
