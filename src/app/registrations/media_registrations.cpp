#include "app/registrations/media_registrations.h"

#include "core/dependency_injection/dependency_container.h"
#include "services/video/mpv_player.h"

void registerMedia(DependencyContainer& c)
{
    // Created when the first full-screen video opens; the library loads then.
    c.registerLazySingleton<MpvPlayer>([](DependencyContainer&) { return std::make_shared<MpvPlayer>(); });
}
