/*
 * Checks the base URL and the folder before any transfer, streams the body into a temporary file,
 * then renames that file to the first unused candidate name. Chunks arrive through a callback that
 * shares the file and a failure flag with the waiting coroutine. Errors are thrown inside the
 * coroutine, so the caller meets them when awaiting the task.
 */
#include "services/download_files/download_files_service.h"

#include "core/errors/state_error.h"
#include "core/errors/storage_error.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/download_files/download_file_naming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// Covers the plain name and the suffixes " (1)" to " (999)".
constexpr int maxNameAttempts = 1000;

} // namespace

DownloadFilesService::DownloadFilesService(std::shared_ptr<AuthorizedFetcher> fetcher,
                                           std::function<QString()> downloadsFolder)
    : m_fetcher(std::move(fetcher)), m_downloadsFolder(std::move(downloadsFolder))
{
}

// Only computes a path and does not look at the disk; download() tests each attempt in turn.
QString DownloadFilesService::targetPath(const QString& folder, const QString& fileName, int attempt)
{
    using namespace DownloadFileNaming;
    // Each part is cleaned after the split, which removes any separator left in it: "a/b.txt"
    // splits into "a/b" and "txt" and ends as "ab.txt".
    const QString base = sanitizeFileName(fileNameWithoutExtension(fileName));
    const QString extension = sanitizeExtension(extractExtension(fileName));
    return QDir(folder).filePath(candidateName(base, extension, attempt));
}

QCoro::Task<QString> DownloadFilesService::download(QString baseUrl, QString href, QString fileName, Progress onProgress)
{
    const QString base = baseUrl.trimmed();
    if (base.isEmpty())
        throw StateError(QStringLiteral("Base URL is not set."));
    const QString folder = m_downloadsFolder ? m_downloadsFolder() : QString();
    // mkpath also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw StorageError(QStringLiteral("No downloads folder"));
    const QString path = href.startsWith(QLatin1Char('/')) ? href : QLatin1Char('/') + href;

    // Written under a hidden temporary name; removed again unless renamed.
    auto partial = std::make_shared<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".download-XXXXXX.part")));
    if (!partial->open())
        throw StorageError(QStringLiteral("Cannot write into ") + folder);
    // The callback only records a short write; the error is thrown once the transfer has ended.
    auto writeFailed = std::make_shared<bool>(false);
    co_await m_fetcher->fetch({.url = QUrl(base + path),
                               .headers = {},
                               .onData = [partial, writeFailed](const QByteArray& chunk) {
                                   if (partial->write(chunk) != chunk.size())
                                       *writeFailed = true;
                               },
                               .onProgress = onProgress});
    // Writes are buffered, so a full disk may show only at the flush. It has to succeed before the
    // file gets its final name.
    if (*writeFailed || !partial->flush())
        throw StorageError(QStringLiteral("Cannot write ") + partial->fileName());
    partial->close();
    // A rename never replaces an existing file: the next free name is taken.
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const QString target = targetPath(folder, fileName, attempt);
        if (QFile::exists(target))
            continue;
        // QFile::rename refuses an existing target, so a file that appears after the check above
        // is kept and the loop moves on.
        if (QFile::rename(partial->fileName(), target)) {
            // The temporary name is gone, so nothing is left to delete. The throws after open()
            // leave automatic removal on, which discards the partial file.
            partial->setAutoRemove(false);
            co_return QString(target);
        }
    }
    throw StorageError(QStringLiteral("No free name for ") + fileName);
}
