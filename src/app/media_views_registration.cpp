/*
 * Builds the media views for a QML engine, resolving the fetcher now and the player only on
 * demand.
 */
#include "app/media_views_registration.h"

#include "core/dependency_injection/dependency_container.h"
#include "core/utils/engine_singleton.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/authorized_media/media_views.h"
#include "services/video/mpv_player.h"

void registerMediaViews(QQmlEngine& engine, DependencyContainer& container, PageStack* pages)
{
    std::weak_ptr<AuthorizedFetcher> fetcher;
    if (container.isRegistered<AuthorizedFetcher>())
        fetcher = container.get<AuthorizedFetcher>();
    // Looked up at each call, so registering the views does not build the player. The container is
    // held by reference and must outlive this callback.
    auto sharedPlayer = [&container]() -> MpvPlayer* {
        return container.isRegistered<MpvPlayer>() ? container.get<MpvPlayer>().get() : nullptr;
    };
    EngineSingleton::provide(engine, new MediaViews(fetcher, sharedPlayer, pages, &engine));
}
