#pragma once

// The video engine (libmpv), initialised once per process at start-up.
class VideoEngine {
public:
    // Sets the numeric locale the engine requires and checks that its library
    // answers with a compatible client API. A second call does nothing.
    // Throws StateError when the library is unusable.
    static void ensureInitialized();
    static bool isInitialized();
};
