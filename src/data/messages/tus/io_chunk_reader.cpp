/*
 * Reads byte ranges of a file through a single handle that open() creates and close() drops.
 */
#include "data/messages/tus/io_chunk_reader.h"

#include "core/errors/state_error.h"
#include "core/errors/storage_error.h"

#include <QFile>

IoChunkReader::IoChunkReader(QString path) : m_path(std::move(path)) {}

// Defined here because destroying the unique_ptr needs the full QFile type, which the header only
// declares.
IoChunkReader::~IoChunkReader() = default;

void IoChunkReader::open()
{
    if (m_file)
        return;
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("Cannot read the file to upload: %1 (%2)").arg(m_path, file->errorString()));
    // Stored only after a successful open, so a failed attempt leaves the reader closed and can be
    // repeated.
    m_file = std::move(file);
}

qint64 IoChunkReader::length()
{
    open();
    return m_file->size();
}

QByteArray IoChunkReader::read(qint64 start, qint64 count)
{
    if (!m_file)
        throw StateError(QStringLiteral("IoChunkReader: read before open"));
    // A bad range or a failed seek gives an empty array, the same answer as reading at the end.
    if (start < 0 || count <= 0 || !m_file->seek(start))
        return {};
    return m_file->read(count);
}

void IoChunkReader::close()
{
    if (m_file)
        m_file->close();
    m_file.reset();
}
