#pragma once

#include <QString>

// One download of this run: requested, then running with its progress,
// then saved (with its path) or failed. Entries are told apart by the
// organization they belong to and the link as requested.
struct DownloadFileEntity {
    enum class Status { Downloading, Downloaded, Failed };

    qint64 organizationId = -1;
    QString href;
    // The link's last path segment, decoded: the name shown.
    QString fileName;
    Status status = Status::Downloading;
    qint64 receivedBytes = 0;
    // As the transfer reports it: -1 or 0 while unknown.
    qint64 totalBytes = 1;
    // Downloaded: the saved file's full path ("" when saving failed).
    QString filePath;

    bool isDownloading() const { return status == Status::Downloading; }
    bool isFinished() const { return status == Status::Downloaded; }
    bool isFailed() const { return status == Status::Failed; }
    bool sameDownload(const DownloadFileEntity& other) const
    {
        return organizationId == other.organizationId && href == other.href;
    }

    bool operator==(const DownloadFileEntity&) const = default;
};
