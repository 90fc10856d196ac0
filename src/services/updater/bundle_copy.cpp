/*
 * Copies a folder tree over another one, replacing entries of the same name and leaving the
 * destination's other files in place. applyBundle makes the source path absolute and starts
 * copyTree, which calls itself for subfolders while passing the original root along, because links
 * are judged against the whole tree. File-system errors end in an AppError; entries replaced
 * before the failure stay replaced.
 */
#include "services/updater/bundle_copy.h"

#include "core/errors/app_error.h"
#include "services/updater/updater_log.h"

#include <QDir>
#include <QFile>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path fsPath(const QString& path)
{
    // Going through UTF-16 keeps non-ASCII names independent of the narrow character encoding.
    return fs::path(path.toStdU16String());
}

[[noreturn]] void fail(const QString& what, const fs::path& path, const std::error_code& error)
{
    throw AppError(what + QStringLiteral(" ") + QString::fromStdU16String(path.u16string()) + QStringLiteral(": ")
                   + QString::fromStdString(error.message()));
}

void makeFolder(const fs::path& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        fail(QStringLiteral("Cannot create folder"), path, error);
}

void removeIfPresent(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link is found too, and fs::remove
    // then deletes the link and not its target. A folder that is not empty cannot be removed this
    // way and raises the error.
    if (fs::is_symlink(fs::symlink_status(path, error)) || fs::exists(fs::symlink_status(path, error))) {
        fs::remove(path, error);
        if (error)
            fail(QStringLiteral("Cannot replace"), path, error);
    }
}

void copyFileBytes(const fs::path& from, const fs::path& to)
{
    QFile source(QString::fromStdU16String(from.u16string()));
    QFile target(QString::fromStdU16String(to.u16string()));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Cannot copy ") + source.fileName());
    // The whole file is held in memory at once.
    const QByteArray bytes = source.readAll();
    // QFile buffers its writes, so a full disk may show up only at the flush.
    if (target.write(bytes) != bytes.size() || !target.flush())
        throw AppError(QStringLiteral("Cannot write ") + target.fileName() + QStringLiteral(": ") + target.errorString());
    // A newly created file gets default permissions; without this a copied program would lose its
    // executable bit.
    target.setPermissions(source.permissions());
}

// A link whose target stays inside the copied tree, judged physically (the
// tree's own links followed); anything else would point out of the install
// folder once the tree replaces it.
bool staysInside(const fs::path& root, const fs::path& link, const fs::path& target)
{
    if (target.is_absolute())
        return false;
    std::error_code error;
    const fs::path physicalRoot = fs::canonical(root, error);
    if (error)
        return false;
    // The link's folder is resolved first, since a relative target counts from where that folder
    // physically lies.
    const fs::path from = fs::canonical(link.parent_path(), error);
    if (error)
        return false;
    // The weak form accepts a target that does not exist, so a dangling link within the tree can
    // still pass.
    const fs::path resolved = fs::weakly_canonical(from / target, error);
    if (error)
        return false;
    const QString rootText = QDir::cleanPath(QString::fromStdU16String(physicalRoot.u16string()));
    const QString resolvedText = QDir::cleanPath(QString::fromStdU16String(resolved.u16string()));
    // With the root /stage, a link in /stage/bin to ../lib/b resolves to /stage/lib/b and passes,
    // while ../../etc resolves to /etc and fails. The added slash keeps /stage2 from matching
    // /stage.
    return resolvedText == rootText || resolvedText.startsWith(rootText + QLatin1Char('/'));
}

void copyTree(const fs::path& root, const fs::path& source, const fs::path& destination)
{
    std::error_code error;
    fs::directory_iterator it(source, error);
    if (error)
        fail(QStringLiteral("Cannot list"), source, error);
    for (const fs::directory_entry& entry : it) {
        const fs::path target = destination / entry.path().filename();
        // Taken without following links, so a link to a folder is recreated as a link and not
        // descended into.
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            const fs::path linkText = fs::read_symlink(entry.path(), error);
            if (error)
                fail(QStringLiteral("Cannot read link"), entry.path(), error);
            if (!staysInside(root, entry.path(), linkText)) {
                qCWarning(lcUpdater) << "Skipped a link pointing outside the bundle:"
                                     << QString::fromStdU16String(entry.path().u16string());
                continue;
            }
            makeFolder(target.parent_path());
            removeIfPresent(target);
            fs::create_symlink(linkText, target, error);
            if (error)
                fail(QStringLiteral("Cannot create link"), target, error);
        } else if (fs::is_directory(status)) {
            makeFolder(target);
            copyTree(root, entry.path(), target);
        } else if (fs::is_regular_file(status)) {
            makeFolder(target.parent_path());
            // copy_file without options refuses an existing target, and the byte copy would write
            // through a link left there into the file it points to.
            removeIfPresent(target);
            fs::copy_file(entry.path(), target, error);
            if (error)
                copyFileBytes(entry.path(), target);
        }
    }
}

} // namespace

void applyBundle(const QString& source, const QString& destination)
{
    // Copying a folder onto itself would delete each file in removeIfPresent just before reading
    // it.
    if (QDir::cleanPath(QDir(source).absolutePath()) == QDir::cleanPath(QDir(destination).absolutePath())) {
        qCWarning(lcUpdater) << "Bundle source and destination are identical, skipping copy.";
        return;
    }
    const fs::path root = fsPath(QDir::cleanPath(QDir(source).absolutePath()));
    copyTree(root, root, fsPath(destination));
}
