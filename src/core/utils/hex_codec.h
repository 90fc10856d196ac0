#pragma once

#include <QByteArray>
#include <QString>

// Strict hexadecimal text. decode() accepts digits of either case and
// throws FormatError "Invalid input length, must be even." or
// "Invalid hexadecimal code unit U+0067." (the character's code, at least
// four lowercase digits).
namespace HexCodec {

QByteArray decode(const QString& text);
QString encode(const QByteArray& bytes);

} // namespace HexCodec
