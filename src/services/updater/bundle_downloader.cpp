/*
 * Downloads a bundle into a file, following redirects itself so that each new address is checked
 * before it is requested. download repeats fetchOnce, which either fills the file or replaces the
 * URL with the redirect target. The receive callbacks signal an oversized body or a failed write
 * by cancelling the request's token.
 */
#include "services/updater/bundle_downloader.h"

#include "core/errors/app_error.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "core/utils/download_url.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isRedirect(int status)
{
    return status >= 300 && status <= 399;
}

QString oversizeText()
{
    return QStringLiteral("The update bundle exceeds the size limit.");
}

} // namespace

BundleDownloader::BundleDownloader(BundleDownloadLimits limits)
    : m_limits(limits), m_client(std::make_unique<HttpClient>(HttpClientOptions{{}, {}, false}))
{
}

// Defined here because the header only forward-declares HttpClient, and destroying the unique_ptr
// needs the complete type.
BundleDownloader::~BundleDownloader() = default;

QCoro::Task<void> BundleDownloader::download(QUrl url, QString archivePath, Progress onProgress)
{
    if (!QDir().mkpath(QFileInfo(archivePath).absolutePath()))
        throw AppError(QStringLiteral("Cannot create the folder of ") + archivePath);
    // The first request is not a redirect, so a limit of 5 allows six requests; a redirect
    // answered to the sixth ends in the error below.
    for (int hop = 0; hop <= m_limits.maxRedirects; ++hop) {
        if (co_await fetchOnce(url, archivePath, onProgress))
            co_return;
    }
    throw AppError(QStringLiteral("Too many redirects for the update bundle."));
}

// One request; true when the bundle is in the file, false when `url` now
// holds the redirect target.
QCoro::Task<bool> BundleDownloader::fetchOnce(QUrl& url, const QString& archivePath, const Progress& onProgress)
{
    requireAllowedDownloadUrl(url);
    QFile file(archivePath);
    // Truncating on each hop discards whatever body an earlier redirect answer left in the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Cannot write the update bundle: ") + file.errorString());

    auto cancel = std::make_shared<HttpCancelToken>();
    qint64 received = 0;
    const qint64 limit = m_limits.maxBytes;
    HttpRequestOptions options;
    options.path = url.toString(QUrl::FullyEncoded);
    options.cancelToken = cancel;
    options.receiveTimeout = m_limits.stallTimeout;
    // Redirects must pass as valid statuses so that their Location header can be read below.
    options.validateStatus = [](int status) { return (status >= 200 && status <= 299) || isRedirect(status); };
    // The callbacks refer to locals of this coroutine, whose frame lives on while send is awaited.
    options.onReceiveData = [&file, &received, cancel, limit](const QByteArray& bytes) {
        if (cancel->isCancelled())
            return;
        // Counted before writing, so the chunk that crosses the limit never reaches the file.
        received += bytes.size();
        if (received > limit)
            cancel->cancel(oversizeText());
        else if (file.write(bytes) != bytes.size())
            cancel->cancel(QStringLiteral("Cannot write the update bundle: ") + file.errorString());
    };
    options.onReceiveProgress = [cancel, limit, &onProgress](qint64 bytes, qint64 total) {
        if (cancel->isCancelled())
            return;
        // An announced total above the limit cancels at the first report, without waiting for that
        // many bytes.
        if (total > limit || bytes > limit) {
            cancel->cancel(oversizeText());
            return;
        }
        // A negative total means the length is unknown and is passed on as 0.
        if (onProgress)
            onProgress(bytes, total < 0 ? 0 : total);
    };

    const HttpResponse response = co_await m_client->send(options);
    if (isRedirect(response.statusCode)) {
        const QByteArray location = response.header("Location");
        if (location.isEmpty())
            throw AppError(QStringLiteral("The update host answered a redirect without a target."));
        // A relative target such as /b.zip is resolved against the current URL; the next hop
        // checks the result.
        url = url.resolved(QUrl::fromEncoded(location));
        co_return false;
    }
    // Qt's last report of a body without a length gives the received count
    // as its total; the total was never announced, so it is 0 after all.
    if (response.header("Content-Length").isEmpty() && onProgress)
        onProgress(received, 0);
    // Data still in the file's buffer can fail to be written here, so success is reported only
    // afterwards.
    if (!file.flush())
        throw AppError(QStringLiteral("Cannot write the update bundle: ") + file.errorString());
    co_return true;
}
