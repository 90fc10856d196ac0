// The update host's index and its checksum file: "<checksum text>\n<index>".
// The checksum test must hold exactly for the index's own digest, and the
// reader may refuse the index but never crash.
#include "data/common/dto/version_config_dto.h"
#include "domain/common/usecases/index_checksum.h"
#include "fuzz_input.h"

#include <QCryptographicHash>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray checksum;
    QByteArray index;
    if (!splitFirstLine(fuzzBytes(data, size), checksum, index))
        return 0;
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(index, QCryptographicHash::Sha256).toHex());
    (void)isIndexChecksumMatching(QString::fromUtf8(checksum), digest);
    // The file the host writes always matches.
    if (!isIndexChecksumMatching(digest + QStringLiteral("  halvory-index.json\n"), digest))
        std::abort();
    try {
        (void)VersionConfigDto::fromBytes(index).toEntity();
    } catch (const std::exception&) {
    }
    return 0;
}
