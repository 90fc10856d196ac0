#include "support/zip_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

namespace {

zip_uint32_t modeOf(const ZipFixtureEntry& entry)
{
    switch (entry.kind) {
    case ZipFixtureEntry::Kind::Folder:
        return S_IFDIR | 0755;
    case ZipFixtureEntry::Kind::Link:
        return S_IFLNK | 0777;
    case ZipFixtureEntry::Kind::File:
        break;
    }
    return S_IFREG | (entry.executable ? 0755 : 0644);
}

// Every entry carries this time rather than the clock's: the same entries
// give the same bytes, so a digest taken of one build of an archive matches
// another built a moment later (across a two-second tick of the zip's clock).
constexpr time_t fixedTime = 1704110400;  // 2024-01-01 12:00 UTC

} // namespace

bool writeZip(const QString& path, const QList<ZipFixtureEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipFixtureEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.kind == ZipFixtureEntry::Kind::Folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip frees the copy when the archive is written.
            void* copy = malloc(size_t(std::max<qsizetype>(1, entry.data.size())));
            memcpy(copy, entry.data.constData(), size_t(entry.data.size()));
            zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(entry.data.size()), 1);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0
            || zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, modeOf(entry) << 16) != 0
            || zip_file_set_mtime(archive, zip_uint64_t(index), fixedTime, 0) != 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

QByteArray zipBytes(const QList<ZipFixtureEntry>& entries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fixture.zip"));
    if (!writeZip(path, entries))
        return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
