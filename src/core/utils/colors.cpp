/*
 * Turns hex text into a colour by completing the alpha, dropping a hash sign and parsing the
 * digits.
 */
#include "core/utils/colors.h"

#include "core/utils/format_error.h"

namespace {

quint64 parseHex(const QString& digits)
{
    // Sixteen hex digits fill 64 bits; anything longer cannot be a colour.
    if (digits.isEmpty() || digits.size() > 16)
        throw FormatError(QStringLiteral("Invalid radix-16 number: ") + digits);
    quint64 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.toLower().unicode();
        const int digit = (u >= u'0' && u <= u'9') ? u - u'0' : (u >= u'a' && u <= u'f') ? u - u'a' + 10 : -1;
        if (digit < 0)
            throw FormatError(QStringLiteral("Invalid radix-16 number: ") + digits);
        value = (value << 4) | quint64(digit);
    }
    return value;
}

} // namespace

QColor parseColor(const QString& text)
{
    QString hex = text;
    // "#102030" becomes "ff#102030" here, and removing the hash gives ff102030.
    if (hex.size() == 6 || hex.size() == 7)
        hex.prepend(QStringLiteral("ff"));
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    // Only the first hash goes; a second one fails in parseHex.
    if (hex.size() > 0 && hash >= 0)
        hex.remove(hash, 1);
    // Keeps the low 32 bits, so of nine to sixteen digits only the last eight count.
    const quint32 argb = quint32(parseHex(hex) & 0xFFFFFFFFu);
    return QColor::fromRgba(argb);
}
