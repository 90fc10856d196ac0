/*
 * Resolves an asset path to a resource URL and plays it on a single reused sound effect. The last
 * path and its URL are kept, so repeats skip the lookup.
 */
#include "services/notifications/sound_effect_player.h"

#include <QFile>
#include <QtMultimedia/QSoundEffect>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    delete m_effect;
}

QUrl SoundEffectPlayer::assetUrl(const QString& assetPath)
{
    // Only our own assets: a path never leaves the resource tree.
    if (assetPath.contains(QLatin1String("..")) || assetPath.startsWith(QLatin1Char('/')))
        return {};
    const QString resource = QStringLiteral(":/") + assetPath;
    // QFile wants ":/audio/pop.wav" while the effect's source is the URL "qrc:/audio/pop.wav",
    // hence the two forms.
    if (!QFile::exists(resource))
        return {};
    return QUrl(QStringLiteral("qrc:/") + assetPath);
}

void SoundEffectPlayer::play(const QString& assetPath)
{
    // Misses are remembered as well: an unknown asset keeps its empty URL and returns early each
    // time.
    if (assetPath != m_assetPath || m_assetPath.isNull()) {
        m_assetPath = assetPath;
        m_assetUrl = assetUrl(assetPath);
    }
    const QUrl& url = m_assetUrl;
    if (url.isEmpty())
        return;
    try {
        if (!m_effect)
            m_effect = new QSoundEffect;
        if (m_effect->source() != url)
            m_effect->setSource(url);
        m_effect->play();
    } catch (...) {
        // A sound is never worth a failure.
    }
}
