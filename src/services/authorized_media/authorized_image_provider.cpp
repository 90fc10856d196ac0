/*
 * Serves image requests from QML by passing each one to the fetcher on another thread. A request
 * gets its response object at once, while a queued call starts the coroutine that loads the bytes
 * and finishes the shared job behind that response. The same class backs both providers; the kind
 * decides between the cached and the full-size fetch.
 */
#include "services/authorized_media/authorized_image_provider.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/images/async_image_job.h"

#include <QQmlEngine>
#include <QUrl>

namespace {

// Each outcome handled here must finish the job, including a missing fetcher and a failed request,
// or the view would wait without end.
QCoro::Task<void> loadImage(std::shared_ptr<AsyncImageJob> job, std::weak_ptr<AuthorizedFetcher> weak, QString link,
                            AuthorizedImageProvider::Kind kind)
{
    const bool fullSize = kind == AuthorizedImageProvider::Kind::FullSize;
    try {
        // The strong reference keeps the fetcher alive across the awaits below, even if its owner
        // lets go meanwhile.
        const std::shared_ptr<AuthorizedFetcher> fetcher = weak.lock();
        if (!fetcher) {
            AsyncImageJob::finish(job, {}, QStringLiteral("Images are not available"));
            co_return;
        }
        QByteArray bytes;
        if (fullSize)
            bytes = co_await fetcher->fetchBytes(link);
        else
            bytes = co_await fetcher->fetchImage(link);
        // User info and query are cut from the text handed along with the bytes, as those parts of
        // a link can carry secrets.
        AsyncImageJob::finishWithBytesElsewhere(job, bytes, QUrl(link).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    } catch (const std::exception& error) {
        if (fullSize)
            DebugInspection::report(QStringLiteral("ImageFullScreen"), std::current_exception());
        AsyncImageJob::finish(job, {}, QString::fromUtf8(error.what()));
    }
}

} // namespace

// m_uiThread is an empty QObject that belongs to the thread constructing the provider. Construct
// it on the UI thread, because queued calls run where this object lives.
AuthorizedImageProvider::AuthorizedImageProvider(std::weak_ptr<AuthorizedFetcher> fetcher, Kind kind)
    : m_fetcher(std::move(fetcher)), m_kind(kind), m_uiThread(std::make_unique<QObject>())
{
}

QQuickImageResponse* AuthorizedImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto job = std::make_shared<AsyncImageJob>();
    job->requestedSize = requestedSize;
    QQuickImageResponse* response = AsyncImageJob::makeResponse(job);
    // Undoes the percent-encoding that lets a whole link fit into the provider's id.
    const QString link = QUrl::fromPercentEncoding(id.toUtf8());
    // The lambda copies what it needs and does not capture `this`, so a load already started does
    // not depend on the provider.
    QMetaObject::invokeMethod(
        m_uiThread.get(),
        [job, fetcher = m_fetcher, link, kind = m_kind] {
            spawnGuarded(loadImage(job, fetcher, link, kind), QStringLiteral("authorized image"));
        },
        Qt::QueuedConnection);
    return response;
}

void registerAuthorizedImages(QQmlEngine& engine, std::weak_ptr<AuthorizedFetcher> fetcher)
{
    engine.addImageProvider(QLatin1String(AuthorizedImageProvider::providerId),
                            new AuthorizedImageProvider(fetcher));
    engine.addImageProvider(QLatin1String(AuthorizedImageProvider::fullSizeProviderId),
                            new AuthorizedImageProvider(fetcher, AuthorizedImageProvider::Kind::FullSize));
}
