#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

class AuthorizedFetcher;

// Fetches one file of the organization's server and streams it into the
// downloads folder under a temporary name, renamed to its final, cleaned and
// unused name once complete. It goes through the AuthorizedFetcher, so the
// credentials follow the same-origin rule on every redirect and a refused
// file fails only its own download.
class DownloadFilesService {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // `downloadsFolder` gives the folder at each download (the user's
    // downloads folder in the program; a test's folder in tests).
    DownloadFilesService(std::shared_ptr<AuthorizedFetcher> fetcher, std::function<QString()> downloadsFolder);

    // The saved file's full path. Fails with "Base URL is not set." without
    // a base URL, and with the transfer's or the disk's error otherwise.
    QCoro::Task<QString> download(QString baseUrl, QString href, QString fileName, Progress onProgress);

    // The free name for `fileName` in `folder` (" (1)", " (2)", ... before
    // the extension when taken); the path is always directly in `folder`.
    static QString targetPath(const QString& folder, const QString& fileName, int attempt);

private:
    std::shared_ptr<AuthorizedFetcher> m_fetcher;
    std::function<QString()> m_downloadsFolder;
};
