/*
 * Unpacks a zip archive into a folder and refuses entries that would land outside it. extract runs
 * extractNow on a worker thread; extractNow opens the archive, checks the entry count and passes
 * each entry in index order to Unpacker::entry, which writes files and folders at once and queues
 * symbolic links. Unpacker::links must come after the last entry, since it makes the queued links
 * and then checks them again. An AppError thrown midway leaves what was already written on disk.
 */
#include "services/updater/zip_extractor.h"

#include "core/errors/app_error.h"
#include "services/updater/updater_log.h"

#include <QCoro/QCoroThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

namespace {

constexpr qint64 maxLinkTextBytes = 4096;

struct ZipCloser {
    // zip_discard frees the archive without writing anything back, which suits one opened
    // read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    // Entry handles are locals of the methods that read them, so they close before the archive
    // handle held by extractNow.
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

// Both paths must already be cleaned: a ".." left inside `cleaned` would still pass the prefix
// test.
bool isInside(const QString& root, const QString& cleaned)
{
    // A trailing separator, so "bundle2" never passes for "bundle".
    return cleaned == root || cleaned.startsWith(root + QLatin1Char('/'));
}

std::filesystem::path fsPath(const QString& path)
{
    // UTF-16 is QString's own encoding; from it the library makes the platform's native form, so
    // Windows does not read the name in its code page.
    return std::filesystem::path(path.toStdU16String());
}

QString qPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// Whether a component between `root` and `target` (the target itself left
// out) is already on disk as anything but a real folder: a link there would
// carry the write elsewhere, so the entry is refused rather than followed.
bool passesThroughLink(const QString& root, const QString& target)
{
    // With root "/u" and target "/u/a/b/c" the parts are a, b and c, and the loop looks at "/u/a"
    // and "/u/a/b". The target must lie below the root, as the + 1 skips the slash between them.
    const QStringList parts = target.mid(root.size() + 1).split(QLatin1Char('/'));
    QString path = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        std::error_code error;
        // symlink_status describes the link itself; status would follow it and report the folder
        // behind it.
        const std::filesystem::file_status status = std::filesystem::symlink_status(fsPath(path), error);
        // Nothing can exist below a missing component, so the walk ends. This test precedes the
        // one for `error`, which may be set for a missing path too.
        if (status.type() == std::filesystem::file_type::not_found)
            return false;
        // A component that cannot be examined counts like a link: doubt refuses the entry.
        if (error || status.type() != std::filesystem::file_type::directory)
            return true;
    }
    return false;
}

// Where `linkText` leads from the folder `from`, judged physically: links
// already on disk are followed, missing parts taken as written. Nothing
// when it cannot be resolved (a loop).
std::optional<QString> physicalTarget(const QString& from, const QString& linkText)
{
    std::error_code error;
    // An absolute right-hand side would replace `from` altogether, so leadsInside turns absolute
    // link texts away first. From "/u/a", the text "../b" gives "/u/b" when no link is involved.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(fsPath(from) / fsPath(linkText), error);
    if (error)
        return std::nullopt;
    return QDir::cleanPath(qPath(resolved));
}

// The Unix mode of an entry, 0 when the archive was made elsewhere.
quint32 unixMode(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return 0;
    // The mode sits in the upper 16 bits: 0x81ED0000 gives 0x81ED, octal 100755, a regular file
    // with its exec bits set.
    return attributes >> 16;
}

// Files and folders are written in archive order, links after them all,
// so no link on disk can redirect a write; a path through a link is
// refused, and a link must resolve inside the folder physically, once made
// and again when every link is in place.
class Unpacker {
public:
    Unpacker(zip_t* archive, QString root, ZipLimits limits)
        : m_archive(archive), m_root(std::move(root)), m_limits(limits)
    {
        // Resolved link targets are compared with the root in its resolved form too. If the root
        // were reached through a link, a target inside it would not begin with m_root. When the
        // root cannot be resolved, the path as given is used.
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::canonical(fsPath(m_root), error);
        m_physicalRoot = error ? m_root : QDir::cleanPath(qPath(canonical));
    }

    // Handles one entry. A misplaced entry is logged and skipped so that the rest still unpack,
    // while an unreadable one raises AppError and ends the unpacking.
    void entry(zip_uint64_t index)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            throw AppError(QStringLiteral("The update bundle has an unreadable entry."));
        const QString name = QString::fromUtf8(stat.name);
        const std::optional<QString> target = ZipExtractor::entryTarget(m_root, name);
        if (!target) {
            qCWarning(lcUpdater) << "Skipped an archive entry outside the unpack folder:" << name;
            return;
        }
        // A name such as "./" cleans to the folder itself and leaves nothing to write.
        if (*target == m_root)
            return;
        const quint32 mode = unixMode(m_archive, index);
        // This comes before the file branch because a link's data is its target text, which would
        // otherwise be written out as an ordinary file.
        if (S_ISLNK(mode)) {
            m_links.append({index, name, *target});
            return;
        }
        // No archive link has been made yet at this point, so a link found here was already in the
        // folder.
        if (passesThroughLink(m_root, *target)) {
            qCWarning(lcUpdater) << "Skipped an archive entry whose path passes through a link:" << name;
            return;
        }
        // Either sign is enough; the trailing slash is the one left when unixMode gives 0.
        if (name.endsWith(QLatin1Char('/')) || S_ISDIR(mode))
            makeFolder(*target);
        else
            file(index, *target, mode);
    }

    void links()
    {
        QStringList made;
        for (const PendingLink& pending : std::as_const(m_links)) {
            if (link(pending))
                made.append(pending.target);
        }
        // A later link can change where an earlier one leads.
        for (const QString& path : std::as_const(made)) {
            // Say "s/a" leads to "b/.." and "b" is still missing: the first check sees the folder
            // "s". Once "s/b" is made, leading to "..", the same text climbs from the root to its
            // parent, and "s/a" is removed. The text is read back from disk, and a link that
            // cannot be read is removed as well.
            std::error_code error;
            const QString text = qPath(std::filesystem::read_symlink(fsPath(path), error));
            if (error || !leadsInside(QFileInfo(path).absolutePath(), text)) {
                qCWarning(lcUpdater) << "Removed an archive link leading outside the unpack folder:" << path;
                std::filesystem::remove(fsPath(path), error);
            }
        }
    }

private:
    struct PendingLink {
        zip_uint64_t index;
        QString name;
        QString target;
    };

    bool leadsInside(const QString& from, const QString& linkText) const
    {
        // A backslash is refused because Windows would take it for a separator.
        if (linkText.isEmpty() || QDir::isAbsolutePath(linkText) || linkText.contains(QLatin1Char('\\')))
            return false;
        std::error_code error;
        const std::filesystem::path physicalFrom = std::filesystem::weakly_canonical(fsPath(from), error);
        if (error)
            return false;
        const std::optional<QString> resolved = physicalTarget(qPath(physicalFrom), linkText);
        return resolved && isInside(m_physicalRoot, *resolved);
    }

    void makeFolder(const QString& path)
    {
        // mkpath also succeeds when the folder exists, so a folder may appear both as its own
        // entry and as the parent of files.
        if (!QDir().mkpath(path))
            throw AppError(QStringLiteral("Cannot create folder ") + path);
    }

    EntryHandle open(zip_uint64_t index)
    {
        EntryHandle entry(zip_fopen_index(m_archive, index, 0));
        if (!entry)
            throw AppError(QStringLiteral("Cannot read the update bundle: ") + QString::fromUtf8(zip_strerror(m_archive)));
        return entry;
    }

    // Takes away a file or link at the target, since opening a link for writing would write to
    // whatever it points at. It also lets a repeated entry name replace the earlier file. A folder
    // is left standing, and the open that follows then fails.
    void removeExisting(const QString& path)
    {
        std::error_code ignored;
        if (std::filesystem::is_symlink(fsPath(path), ignored) || std::filesystem::is_regular_file(fsPath(path), ignored))
            std::filesystem::remove(fsPath(path), ignored);
    }

    void file(zip_uint64_t index, const QString& target, quint32 mode)
    {
        makeFolder(QFileInfo(target).absolutePath());
        removeExisting(target);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + out.errorString());
        EntryHandle entry = open(index);
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const zip_int64_t count = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (count < 0)
                throw AppError(QStringLiteral("The update bundle is damaged: ") + target);
            if (count == 0)
                break;
            // Added up over all entries and tested before the write, so many small files count
            // like one large one and the chunk that crosses the limit is not written.
            m_written += count;
            if (m_written > m_limits.maxUnpackedBytes)
                throw AppError(QStringLiteral("The update bundle unpacks beyond the size limit."));
            if (out.write(buffer.constData(), count) != count)
                throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + out.errorString());
        }
        // QFile buffers its writes, so a full disk may show only here.
        if (!out.flush())
            throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + out.errorString());
        // One exec bit of the three is enough to make the file executable for owner, group and
        // others; the other mode bits are not carried over.
        if (mode & 0111)
            out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }

    // Made only where nothing stands yet, on a path of real folders.
    bool link(const PendingLink& pending)
    {
        const QString& target = pending.target;
        EntryHandle entry = open(pending.index);
        QByteArray text(maxLinkTextBytes, Qt::Uninitialized);
        const zip_int64_t count = zip_fread(entry.get(), text.data(), zip_uint64_t(text.size()));
        if (count < 0)
            throw AppError(QStringLiteral("The update bundle is damaged: ") + target);
        text.truncate(count);
        const QString linkText = QString::fromUtf8(text);
        std::error_code error;
        // Testing symlink_status makes a dangling link count as taken too; a plain exists on the
        // path would follow it and find nothing.
        if (passesThroughLink(m_root, target) || std::filesystem::exists(std::filesystem::symlink_status(fsPath(target), error))) {
            qCWarning(lcUpdater) << "Skipped an archive link whose place is taken or passes through a link:" << pending.name;
            return false;
        }
        // Checked before makeFolder, so a refused link leaves no empty parent folders behind.
        if (!leadsInside(QFileInfo(target).absolutePath(), linkText)) {
            qCWarning(lcUpdater) << "Skipped an archive link pointing outside the unpack folder:" << pending.name << "->"
                                 << linkText;
            return false;
        }
        makeFolder(QFileInfo(target).absolutePath());
        std::filesystem::create_symlink(fsPath(linkText), fsPath(target), error);
        if (error)
            throw AppError(QStringLiteral("Cannot create link ") + target + QStringLiteral(": ")
                           + QString::fromStdString(error.message()));
        return true;
    }

    zip_t* m_archive;
    QString m_root;
    QString m_physicalRoot;
    ZipLimits m_limits;
    qint64 m_written = 0;
    QList<PendingLink> m_links;
};

} // namespace

// For the folder "/u", "a/../b" gives "/u/b". "../b" cleans to "/b" and is refused, as are "/b"
// and "C:b"; "..\b" is first turned into "../b".
std::optional<QString> ZipExtractor::entryTarget(const QString& folder, const QString& entryName)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // Archives made on Windows may separate with backslashes; a name that
    // is absolute on either system is refused.
    const QString name = QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch())
        return std::nullopt;
    const QString cleaned = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (!isInside(root, cleaned))
        return std::nullopt;
    return cleaned;
}

void ZipExtractor::extractNow(const QString& archivePath, const QString& folder) const
{
    int error = 0;
    // ZIP_CHECKCONS adds libzip's consistency checks, so an archive whose structures disagree
    // already fails to open.
    ZipHandle archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        throw AppError(QStringLiteral("The update bundle is not a zip archive."));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > m_limits.maxEntries)
        throw AppError(QStringLiteral("The update bundle has too many entries."));
    // The root takes the same form as in entryTarget; Unpacker::entry compares the two for
    // equality and passesThroughLink cuts the root off by its length.
    Unpacker unpacker(archive.get(), QDir::cleanPath(QDir(folder).absolutePath()), m_limits);
    for (zip_int64_t index = 0; index < count; ++index)
        unpacker.entry(zip_uint64_t(index));
    unpacker.links();
}

// The parameters are taken by value because references could dangle once the coroutine is
// suspended. The extractor itself is captured by pointer and must outlive the task.
QCoro::Task<void> ZipExtractor::extract(QString archivePath, QString folder) const
{
    std::exception_ptr failure;
    // An exception leaving the thread's function would end the program, so it is carried over in
    // `failure` and thrown again for the awaiting caller. No lock is needed, as `failure` is read
    // only after the thread has finished.
    std::unique_ptr<QThread> worker(QThread::create([this, archivePath, folder, &failure] {
        try {
            extractNow(archivePath, folder);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    worker->start();
    co_await qCoro(worker.get()).waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
}
