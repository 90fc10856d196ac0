/*
 * Parses an emoji code digit by digit into a code point and wraps it as a string; U+FFFD doubles
 * as the error value, so callers can test for it.
 */
#include "core/widgets/emoji/emoji_code.h"

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

char32_t emojiCodePoint(QStringView code)
{
    const QStringView trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return replacementCharacter;
    char32_t value = 0;
    for (QChar c : trimmed) {
        const int digit = hexDigit(c);
        // The hyphen of a sequence such as "1f1fa-1f1f8" ends here.
        if (digit < 0)
            return replacementCharacter;
        value = value * 16 + char32_t(digit);
        // Checked after each digit, so the value stays far below 32 bits and a long input cannot
        // wrap around to a valid code point.
        if (value > 0x10FFFF)
            return replacementCharacter;
    }
    // A lone surrogate is no character to draw.
    if (value >= 0xD800 && value <= 0xDFFF)
        return replacementCharacter;
    return value;
}

QString emojiCharacter(const QString& code)
{
    const char32_t point = emojiCodePoint(code);
    return QString::fromUcs4(&point, 1);
}
