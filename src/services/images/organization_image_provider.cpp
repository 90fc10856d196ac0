/*
 * Answers Qt Quick's image requests by returning a response at once and starting the fetch on the
 * UI thread. The fetch picks a client by the URL's origin, awaits the body and passes it to a pool
 * thread for decoding. Success, a bad link and a failed transfer all end in the job's finish step,
 * which is what releases the waiting image. Providers may share one holder for the plain client.
 */
#include "services/images/organization_image_provider.h"

#include "core/config/media_limits.h"
#include "core/http_adapters/http_client.h"
#include "core/utils/spawn_guarded.h"
#include "services/images/async_image_job.h"

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds imageTimeout{30'000};

// An explicit port wins over the scheme's default, so an https URL without a port and one with
// port 443 both give 443. Other schemes without a port give -1.
int effectivePort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    // The host test keeps two URLs without a host from counting as the same origin.
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first suspension.
QCoro::Task<void> fetchImage(std::shared_ptr<AsyncImageJob> job, OrganizationImageSources sources,
                             std::shared_ptr<std::shared_ptr<HttpClient>> plainClient, QUrl url)
{
    try {
        std::shared_ptr<HttpClient> client;
        const QStringList baseUrls = sources.organizationBaseUrls ? sources.organizationBaseUrls() : QStringList();
        // A missing function, no matching organization or a null client all lead to the plain
        // client below.
        if (const auto owner = OrganizationImageProvider::owningOrganization(url, baseUrls); owner && sources.clientFor)
            client = sources.clientFor(*owner);
        HttpRequestOptions options;
        if (!client) {
            // Filled in without a lock, which works because fetches start on the UI thread only.
            if (!*plainClient)
                *plainClient = std::make_shared<HttpClient>();
            client = *plainClient;
            // The size limit is set only for plain fetches, whose hosts belong to no stored
            // organization.
            options.maxBodyBytes = foreignImageMaxBytes;
        }
        options.path = url.toString(QUrl::FullyEncoded);
        options.receiveTimeout = imageTimeout;
        const HttpResponse response = co_await client->send(std::move(options));
        // This text ends up in the error message, so user info and the query, which can carry
        // credentials, are cut off.
        AsyncImageJob::finishWithBytesElsewhere(job, response.body, url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    } catch (const std::exception& error) {
        // Without this the response would never signal its end and the image would stay loading.
        AsyncImageJob::finish(job, {}, QString::fromUtf8(error.what()));
    }
}

} // namespace

// A QObject belongs to the thread that creates it, so the provider must be constructed on the UI
// thread for queued calls to land there.
OrganizationImageProvider::OrganizationImageProvider(OrganizationImageSources sources,
                                                     std::shared_ptr<std::shared_ptr<HttpClient>> plainClient)
    : m_sources(std::move(sources)),
      m_plainClient(std::move(plainClient)),
      m_uiThread(std::make_unique<QObject>())
{
}

std::optional<QString> OrganizationImageProvider::owningOrganization(const QUrl& url, const QStringList& baseUrls)
{
    // The first match wins. It is returned trimmed, and clientFor receives it in that form.
    for (const QString& baseUrl : baseUrls) {
        const QString trimmed = baseUrl.trimmed();
        if (!trimmed.isEmpty() && sameOrigin(url, QUrl(trimmed)))
            return trimmed;
    }
    return std::nullopt;
}

QQuickImageResponse* OrganizationImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto job = std::make_shared<AsyncImageJob>();
    job->requestedSize = requestedSize;
    QQuickImageResponse* response = AsyncImageJob::makeResponse(job);
    const QUrl url(QUrl::fromPercentEncoding(id.toUtf8()), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // Other schemes, such as file, are turned away before any client is involved.
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        // Reported once the reader has connected to the response.
        QMetaObject::invokeMethod(
            m_uiThread.get(), [job] { AsyncImageJob::finish(job, {}, QStringLiteral("Not a web image link")); },
            Qt::QueuedConnection);
        return response;
    }
    // The lambda copies all it needs, so a fetch that has started no longer depends on the
    // provider.
    QMetaObject::invokeMethod(
        m_uiThread.get(),
        [job, sources = m_sources, plainClient = m_plainClient, url] {
            spawnGuarded(fetchImage(job, sources, plainClient, url), QStringLiteral("organization image"));
        },
        Qt::QueuedConnection);
    return response;
}

void registerOrganizationImages(QQmlEngine& engine, OrganizationImageSources sources)
{
    const auto plainClient = std::make_shared<std::shared_ptr<HttpClient>>();
    engine.addImageProvider(QLatin1String(OrganizationImageProvider::providerId),
                            new OrganizationImageProvider(std::move(sources), plainClient));
    // With empty sources no URL ever matches an organization, so avatars are fetched without
    // credentials. Both providers get the same holder and therefore the same plain client.
    engine.addImageProvider(QLatin1String(OrganizationImageProvider::avatarProviderId),
                            new OrganizationImageProvider(OrganizationImageSources{}, plainClient));
}
