/*
 * Connects QML's image and video views to the fetcher, the player and the page stack. Images take
 * an indirect path: a link becomes a provider URL, and loading starts when a view requests it.
 * Videos are opened directly: the player issues a ticket, the link is resolved asynchronously, and
 * the result is applied only if the player still exists and the ticket is still current.
 */
#include "services/authorized_media/media_views.h"

#include "core/shortcuts/close_fullscreen_image_intent.h"
#include "core/shortcuts/close_fullscreen_video_intent.h"
#include "core/utils/spawn_guarded.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/authorized_media/authorized_image_provider.h"
#include "services/video/mpv_player.h"

#include <QJSEngine>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>

namespace {

// A blank link gives an empty source, so no provider is asked. Otherwise the whole link is
// encoded, which keeps its own separators from being read as part of the image URL: "a/b?c"
// becomes "a%2Fb%3Fc".
QString providerSource(const char* provider, const QString& link)
{
    if (link.trimmed().isEmpty())
        return {};
    return QStringLiteral("image://") + QLatin1String(provider) + QLatin1Char('/')
         + QString::fromLatin1(QUrl::toPercentEncoding(link.trimmed()));
}

// The player is held by QPointer because QML may destroy it during the await; it then reads as
// null. The fetcher is locked for the coroutine's whole run.
QCoro::Task<void> openOn(QPointer<MpvPlayer> player, quint64 ticket, std::weak_ptr<AuthorizedFetcher> weak,
                         QString link, bool play)
{
    std::shared_ptr<AuthorizedFetcher> fetcher = weak.lock();
    if (!fetcher) {
        if (player)
            player->fail(QStringLiteral("Videos are not available"));
        co_return;
    }
    try {
        const AuthorizedFetcher::MediaSource source = co_await fetcher->resolveMedia(link);
        // A preview removed meanwhile, or a newer open on the same player.
        if (!player || !player->isCurrentLoad(ticket))
            co_return;
        player->open(source.url, source.headers, play);
    } catch (const std::exception& error) {
        // The same test as on success: a late failure of an older open must not show on a player
        // that has moved on to another video.
        if (player && player->isCurrentLoad(ticket))
            player->fail(QString::fromUtf8(error.what()));
    }
}

} // namespace

MediaViews::MediaViews(std::weak_ptr<AuthorizedFetcher> fetcher, std::function<MpvPlayer*()> sharedPlayer,
                       PageStack* pages, QObject* parent)
    : QObject(parent), m_fetcher(std::move(fetcher)), m_sharedPlayerSource(std::move(sharedPlayer)), m_pages(pages)
{
}

MpvPlayer* MediaViews::sharedPlayer()
{
    // Created on first use. If the source returns nullptr, nothing is remembered and the next call
    // asks again.
    if (!m_sharedPlayer && m_sharedPlayerSource) {
        m_sharedPlayer = m_sharedPlayerSource();
        // Keeps the QML engine from ever deleting the player, which C++ code goes on using.
        if (m_sharedPlayer)
            QJSEngine::setObjectOwnership(m_sharedPlayer, QJSEngine::CppOwnership);
    }
    return m_sharedPlayer;
}

bool MediaViews::isVideoDrawable() const
{
    return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

QString MediaViews::imageSource(const QString& link) const
{
    return providerSource(AuthorizedImageProvider::providerId, link);
}

QString MediaViews::fullSizeSource(const QString& link) const
{
    return providerSource(AuthorizedImageProvider::fullSizeProviderId, link);
}

bool MediaViews::hasImageBytes(const QString& link) const
{
    // A fetcher that is already gone counts as "not cached".
    const std::shared_ptr<AuthorizedFetcher> fetcher = m_fetcher.lock();
    return fetcher && fetcher->hasCachedImage(link);
}

void MediaViews::openVideo(MpvPlayer* player, const QString& link, bool play)
{
    if (!player)
        return;
    // Taken before the coroutine starts, so tickets follow the order of the calls: of two quick
    // opens on one player, the second wins even if the first resolves later.
    const quint64 ticket = player->beginLoading();
    spawnGuarded(openOn(QPointer<MpvPlayer>(player), ticket, m_fetcher, link, play),
                 QStringLiteral("MediaViews.openVideo"));
}

void MediaViews::closeFullscreenImage()
{
    // Without a page stack there is no viewer page to close, and the call does nothing.
    if (m_pages)
        CloseFullscreenImageAction(*m_pages).invoke({});
}

void MediaViews::closeFullscreenVideo()
{
    if (m_pages)
        CloseFullscreenVideoAction(*m_pages).invoke({});
}
