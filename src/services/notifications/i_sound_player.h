#pragma once

#include <QString>

// Plays a short sound asset ("audio/pop.wav") without waiting for it.
// Failures (a missing asset, no audio device) are swallowed.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    virtual void play(const QString& assetPath) = 0;
};
