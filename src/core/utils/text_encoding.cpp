/*
 * Base64 output is plain ASCII, so reading it as Latin-1 loses nothing.
 */
#include "core/utils/text_encoding.h"

#include <QByteArray>

QString b64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}
