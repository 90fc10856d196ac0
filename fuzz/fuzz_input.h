#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as a QByteArray (a copy: readers may keep it).
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Splits "head\nrest" at the first newline; false when there is none.
inline bool splitFirstLine(const QByteArray& input, QByteArray& head, QByteArray& rest)
{
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0)
        return false;
    head = input.left(newline);
    rest = input.mid(newline + 1);
    return true;
}
