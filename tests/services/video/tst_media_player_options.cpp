#include "services/video/media_player_options.h"

#include <QtTest>

// The options every player is created with: its title and a demuxer buffer
// of 32 MiB each way, so a seek back within the last 32 MiB replays from
// memory instead of fetching the upload again.
class TstMediaPlayerOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playerOptions_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("title") << QByteArray("title") << QByteArray("Corvane Video");
        QTest::newRow("forward buffer") << QByteArray("demuxer-max-bytes") << QByteArray("32MiB");
        QTest::newRow("backward buffer") << QByteArray("demuxer-max-back-bytes") << QByteArray("32MiB");
        QTest::newRow("errors only") << QByteArray("msg-level") << QByteArray("all=error");
    }
    void playerOptions()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        const MediaPlayerOptions options = mediaPlayerOptions();
        QList<QByteArray> values;
        for (const auto& [key, set] : options) {
            if (key == name)
                values << set;
        }
        QCOMPARE(values, QList<QByteArray>{value});
    }
};

QTEST_GUILESS_MAIN(TstMediaPlayerOptions)
#include "tst_media_player_options.moc"
