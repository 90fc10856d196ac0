#pragma once

#include "data/messages/tus/platform_chunk_reader.h"

// Hands out views of bytes already in memory, without copying; a view
// stays valid while the reader lives.
class MemoryChunkReader : public PlatformChunkReader {
public:
    explicit MemoryChunkReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    void open() override {}
    qint64 length() override { return m_bytes.size(); }
    QByteArray read(qint64 start, qint64 count) override;
    void close() override {}

private:
    QByteArray m_bytes;
};
