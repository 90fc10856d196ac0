#pragma once

#include <QByteArray>

// Lays out compact JSON text with four-space indentation, one member or
// element per line, keeping the order of object keys as written (unlike a
// round trip through QJsonObject, which sorts them).
QByteArray indentJson(const QByteArray& compact);
