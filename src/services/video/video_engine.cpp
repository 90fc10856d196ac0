#include "services/video/video_engine.h"

#include "core/errors/state_error.h"

#include <clocale>
#include <mpv/client.h>

namespace {
bool g_initialized = false;
}

void VideoEngine::ensureInitialized()
{
    if (g_initialized)
        return;
    // mpv refuses to create a player unless numbers are formatted the C way;
    // the toolkit may have set the user's locale when the application started.
    std::setlocale(LC_NUMERIC, "C");
    const unsigned long version = mpv_client_api_version();
    if ((version >> 16) != MPV_CLIENT_API_VERSION >> 16) {
        throw StateError(QStringLiteral("The video engine's library has client API %1.%2; %3.%4 is required")
                             .arg(version >> 16).arg(version & 0xffff)
                             .arg(MPV_CLIENT_API_VERSION >> 16).arg(MPV_CLIENT_API_VERSION & 0xffff));
    }
    g_initialized = true;
}

bool VideoEngine::isInitialized()
{
    return g_initialized;
}
