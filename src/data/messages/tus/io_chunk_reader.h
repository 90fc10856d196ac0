#pragma once

#include "data/messages/tus/platform_chunk_reader.h"

#include <QString>

class QFile;

// Reads chunks of a file on disk through one handle held from open() (or
// the first length()) until close(); it never holds more than one chunk.
class IoChunkReader : public PlatformChunkReader {
public:
    explicit IoChunkReader(QString path);
    ~IoChunkReader() override;

    void open() override;
    qint64 length() override;
    QByteArray read(qint64 start, qint64 count) override;
    void close() override;

    bool isOpen() const { return m_file != nullptr; }

private:
    QString m_path;
    std::unique_ptr<QFile> m_file;
};
