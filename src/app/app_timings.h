#pragma once

// The waits of the root view's screens, injectable so tests run fast.
struct AppTimings {
    int splashDelayMs = 3000;
    int splashAnimationMs = 1500;
    int idleTimeoutMs = 120000;
    // The animated change between themes.
    int themeChangeMs = 200;
    // How often a signed-in session gives its freed heap back.
    int heapReleaseIntervalMs = 20000;
};
