#pragma once

#include <QByteArray>
#include <QString>

// The bytes as UTF-8 text; a malformed sequence raises WireFormatError
// naming `what` (Qt's decoders would substitute U+FFFD silently).
QString decodeStrictUtf8(const QByteArray& bytes, const QString& what);
