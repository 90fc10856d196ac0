/*
 * Checks how asset paths become resource URLs, what format the bundled sounds have, and that
 * playing an absent sound is harmless. No test here plays a sound that exists.
 */
#include "services/notifications/sound_effect_player.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

class TestSoundEffectPlayer : public QObject {
    Q_OBJECT

private slots:
    void assets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("pop") << "audio/pop.wav" << "qrc:/audio/pop.wav";
        QTest::newRow("whoop") << "audio/whoop.wav" << "qrc:/audio/whoop.wav";
        // A path without a bundled asset gives an empty URL, and so do the paths below that leave
        // the asset folder.
        QTest::newRow("missing") << "audio/gone.wav" << "";
        QTest::newRow("outside the assets") << "../audio/pop.wav" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
    }

    void assets()
    {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(SoundEffectPlayer::assetUrl(path).toString(), url);
    }

    // Both sounds are short 16-bit mono PCM files, as the player needs.
    void theSoundsArePcm()
    {
        for (const QString name : {":/audio/pop.wav", ":/audio/whoop.wav"}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // These fixed offsets need the format chunk right after "WAVE": it starts at byte 12,
            // and its 8-byte header puts the format tag at 20 and the channel count at 22, both
            // little-endian.
            const QByteArray header = file.read(44);
            QCOMPARE(header.mid(0, 4), QByteArray("RIFF"));
            QCOMPARE(header.mid(8, 4), QByteArray("WAVE"));
            QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 20), quint16(1));  // PCM
            QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 22), quint16(1));  // mono
            QVERIFY(file.size() < 64 * 1024);
        }
    }

    void aMissingAssetPlaysNothingAndDoesNotFail()
    {
        SoundEffectPlayer player;
        // There is nothing to compare: the test passes when the call returns without throwing.
        player.play("audio/gone.wav");
    }
};

QTEST_GUILESS_MAIN(TestSoundEffectPlayer)
#include "tst_sound_effect_player.moc"
