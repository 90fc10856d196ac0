#pragma once

#include "services/video/mpv_functions.h"
#include "services/video/video_engine_settings.h"

#include <QString>
#include <QStringList>

// The video engine (libmpv), one per process. The program does not link the
// library: it is loaded when a video first asks for it, so a start that never
// plays a video never maps it or the codecs it pulls in. A library that is
// missing or of another API version leaves the rest of the program working;
// the players show why video is unavailable.
class VideoEngine {
public:
    // The start-up step: the numeric locale the engine needs and the players'
    // settings; nothing that needs the library. A second call does nothing.
    static void ensureInitialized();
    static bool isInitialized();
    static const VideoEngineSettings& settings();

    // The library's functions, loading it on the first call; null when it
    // cannot be loaded.
    static const MpvFunctions* functions();
    // What a player shows in place of a video: "Video playback is
    // unavailable: <reason>", or empty when the library loads.
    static QString unavailableMessage();
    // Whether the library has been loaded (a video asked for it).
    static bool isLoaded();

    // Where the library is looked for (the platform's names by default).
    // Setting it forgets an earlier attempt; a loaded library stays mapped.
    static void setLibraryCandidates(const QStringList& candidates);
};
