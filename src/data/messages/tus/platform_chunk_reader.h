#pragma once

#include <QByteArray>
#include <memory>

struct PickedFile;

// Random-access reader of the file a resumable upload sends, one chunk at a
// time. close() may be called at any point, also twice.
class PlatformChunkReader {
public:
    virtual ~PlatformChunkReader() = default;

    virtual void open() = 0;
    virtual qint64 length() = 0;
    // Up to `count` bytes from `start`; fewer at the end, none past it.
    virtual QByteArray read(qint64 start, qint64 count) = 0;
    virtual void close() = 0;
};

// Bytes in memory when the picked file has them, else its path; a
// StateError when it has neither.
std::unique_ptr<PlatformChunkReader> createPlatformChunkReader(const PickedFile& file);
