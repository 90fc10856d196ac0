#pragma once

#include "services/notifications/i_sound_player.h"

#include <QUrl>

class QSoundEffect;

// Plays the program's own sound assets (":/audio/...") through one
// QSoundEffect, made on first use.
class SoundEffectPlayer : public ISoundPlayer {
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    void play(const QString& assetPath) override;
    // The resource of an asset path; empty when there is no such asset.
    static QUrl assetUrl(const QString& assetPath);

private:
    QSoundEffect* m_effect = nullptr;
    // The last asset asked for and its resource: a busy organization plays
    // the same sound many times a second.
    QString m_assetPath;
    QUrl m_assetUrl;
};
