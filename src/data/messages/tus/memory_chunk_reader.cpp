/*
 * Serves ranges of an in-memory array, clipped to its end: of 10 bytes, start 8 and count 5 give
 * 2.
 */
#include "data/messages/tus/memory_chunk_reader.h"

#include <algorithm>

QByteArray MemoryChunkReader::read(qint64 start, qint64 count)
{
    const qint64 end = std::min(start + std::max<qint64>(count, 0), qint64(m_bytes.size()));
    if (start < 0 || start >= m_bytes.size() || start >= end)
        return {};
    return QByteArray::fromRawData(m_bytes.constData() + start, end - start);
}
