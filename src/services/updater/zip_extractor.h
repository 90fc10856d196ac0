#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

struct ZipLimits {
    qint64 maxEntries = 100'000;
    // Counted as bytes are written, not as the archive claims.
    qint64 maxUnpackedBytes = qint64(4) << 30;
};

// Unpacks a zip bundle (libzip) into a folder. Entries whose cleaned path
// leaves the folder (parent segments, absolute names, drive letters,
// backslashes) or passes through a link on disk are skipped and logged;
// links are made after every file and folder, only when their target is
// relative and resolves inside the folder physically (links on disk
// followed), and removed again when a later link makes them lead out;
// nothing is written through a link. Unix exec bits are restored. More entries or more unpacked bytes than the limits allow, or a
// file that is no zip, raise AppError.
class ZipExtractor {
public:
    explicit ZipExtractor(ZipLimits limits = {}) : m_limits(limits) {}

    // Reads and writes on a worker thread; resumes on the caller's.
    QCoro::Task<void> extract(QString archivePath, QString folder) const;
    void extractNow(const QString& archivePath, const QString& folder) const;

    // Where an entry lands inside `folder` (a cleaned absolute path), or
    // nothing when it would land outside it.
    static std::optional<QString> entryTarget(const QString& folder, const QString& entryName);

private:
    ZipLimits m_limits;
};
