/*
 * Converts between bytes and hexadecimal text. Decoding checks each digit, so a bad character
 * throws, where Qt's own fromHex would skip it.
 */
#include "core/utils/hex_codec.h"

#include "core/utils/format_error.h"

namespace {

// Gives -1 for a non-digit; only the ASCII ranges match, so digits of other scripts are refused.
int digitValue(QChar c)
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

namespace HexCodec {

QByteArray decode(const QString& text)
{
    if (text.size() % 2 != 0)
        throw FormatError(QStringLiteral("Invalid input length, must be even."));
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        int pair[2];
        for (int k = 0; k < 2; ++k) {
            pair[k] = digitValue(text.at(i + k));
            if (pair[k] < 0)
                throw FormatError(QStringLiteral("Invalid hexadecimal code unit U+%1.")
                                      .arg(uint(text.at(i + k).unicode()), 4, 16, QLatin1Char('0')));
        }
        // "fF" gives 15 * 16 + 15 = 255, stored as one byte.
        out.append(char(pair[0] * 16 + pair[1]));
    }
    return out;
}

QString encode(const QByteArray& bytes)
{
    // toHex writes two lower-case digits per byte, so decode accepts the result.
    return QString::fromLatin1(bytes.toHex());
}

} // namespace HexCodec
