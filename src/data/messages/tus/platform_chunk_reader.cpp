/*
 * Picks the chunk reader that suits a picked file.
 */
#include "data/messages/tus/platform_chunk_reader.h"

#include "core/errors/state_error.h"
#include "core/utils/file_picking.h"
#include "data/messages/tus/io_chunk_reader.h"
#include "data/messages/tus/memory_chunk_reader.h"

std::unique_ptr<PlatformChunkReader> createPlatformChunkReader(const PickedFile& file)
{
    // Empty contents count as absent, so the path is tried next; a file with empty contents and no
    // path ends in the StateError below.
    if (file.contents && !file.contents->isEmpty())
        return std::make_unique<MemoryChunkReader>(*file.contents);
    if (file.path && !file.path->isEmpty())
        return std::make_unique<IoChunkReader>(*file.path);
    throw StateError(QStringLiteral("PlatformChunkReader: neither bytes nor path provided"));
}
