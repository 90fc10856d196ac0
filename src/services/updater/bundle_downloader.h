#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

class HttpClient;

struct BundleDownloadLimits {
    qint64 maxBytes = qint64(1) << 30;
    // Without any data for this long the download fails, so a stalled host
    // never holds the install for ever.
    std::chrono::milliseconds stallTimeout{30'000};
    int maxRedirects = 5;
};

// Streams a bundle into a file with a client of its own (no interceptors,
// no credentials). Every URL, redirect targets included, must pass the
// download URL rule before it is requested; a body beyond the size limit
// (announced or received) ends the download.
class BundleDownloader {
public:
    // (bytes received, total announced or 0)
    using Progress = std::function<void(qint64, qint64)>;

    explicit BundleDownloader(BundleDownloadLimits limits = {});
    ~BundleDownloader();

    QCoro::Task<void> download(QUrl url, QString archivePath, Progress onProgress);

private:
    QCoro::Task<bool> fetchOnce(QUrl& url, const QString& archivePath, const Progress& onProgress);

    BundleDownloadLimits m_limits;
    std::unique_ptr<HttpClient> m_client;
};
