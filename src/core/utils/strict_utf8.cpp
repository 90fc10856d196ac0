/*
 * Decodes in one stateless pass, so a sequence cut off at the end of the bytes counts as an error
 * too.
 */
#include "core/utils/strict_utf8.h"

#include "core/errors/wire_format_error.h"

#include <QStringDecoder>

QString decodeStrictUtf8(const QByteArray& bytes, const QString& what)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw WireFormatError(QStringLiteral("The %1 is not valid UTF-8").arg(what));
    return text;
}
