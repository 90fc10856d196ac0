#include "services/video/video_engine.h"

#include "services/video/mpv_library.h"

#include <clocale>
#include <memory>

namespace {

struct Engine {
    bool initialized = false;
    VideoEngineSettings settings;
    QStringList candidates = MpvLibrary::defaultCandidates();
    std::unique_ptr<MpvLibrary> library;
};

Engine& engine()
{
    static Engine instance;
    return instance;
}

MpvLibrary& library()
{
    Engine& e = engine();
    if (!e.library)
        e.library = std::make_unique<MpvLibrary>(e.candidates);
    return *e.library;
}

} // namespace

void VideoEngine::ensureInitialized()
{
    Engine& e = engine();
    if (e.initialized)
        return;
    // mpv refuses to create a player unless numbers are formatted the C way;
    // the toolkit may have set the user's locale when the application started.
    std::setlocale(LC_NUMERIC, "C");
    e.settings = VideoEngineSettings{};
    e.initialized = true;
}

bool VideoEngine::isInitialized()
{
    return engine().initialized;
}

const VideoEngineSettings& VideoEngine::settings()
{
    return engine().settings;
}

const MpvFunctions* VideoEngine::functions()
{
    MpvLibrary& lib = library();
    lib.load();
    return lib.functions();
}

QString VideoEngine::unavailableMessage()
{
    if (functions())
        return {};
    return QStringLiteral("Video playback is unavailable: ") + library().errorString();
}

bool VideoEngine::isLoaded()
{
    const Engine& e = engine();
    return e.library && e.library->functions();
}

void VideoEngine::setLibraryCandidates(const QStringList& candidates)
{
    Engine& e = engine();
    e.candidates = candidates;
    // QLibrary never unloads on destruction: functions handed out stay valid.
    e.library.reset();
}
