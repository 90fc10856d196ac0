#include "devserver/endpoints/upload_store.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/authorized_media/media_views.h"
#include "services/token_storage/secure_token_storage.h"
#include "services/video/mpv_player.h"
#include "services/video/video_engine.h"
#include "support/dev_server_fixture.h"
#include "support/memory_secure_store.h"
#include "support/scripted_server.h"
#include "support/task_helpers.h"

#include <QtTest>

using devserver::UploadStore;

// A colleague's upload named like a video whose bytes point the player
// somewhere else (a playlist, HLS segments, an edit list) is not followed:
// the player shows its error and not one connection reaches the address the
// file names, so the viewer's credentials, given to the organization's own
// file, never leave with it.
class TstPlayerReferences : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServerFixture> m_organization;
    std::shared_ptr<AuthorizedFetcher> m_fetcher;

private Q_SLOTS:
    void initTestCase()
    {
        VideoEngine::ensureInitialized();
        if (!VideoEngine::functions())
            QSKIP("the video library is not installed");
    }

    void init()
    {
        m_organization = std::make_unique<DevServerFixture>();
        auto storage = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
        const QString scope = m_organization->url();
        runTask(storage->saveToken(scope, QString::fromLatin1(DevServerFixture::demoEmail),
                                   m_organization->demoUser->apiKey));
        m_fetcher = std::make_shared<AuthorizedFetcher>(storage, [scope] { return scope; });
    }

    void cleanup()
    {
        m_fetcher.reset();
        m_organization.reset();
    }

    void uploadNamingAnotherAddressIsNotFollowed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("m3u playlist") << QByteArray("#EXTM3U\n{target}/x.mp4\n");
        QTest::newRow("plain playlist") << QByteArray("{target}/x.mp4\n");
        QTest::newRow("pls playlist") << QByteArray("[playlist]\nFile1={target}/x.mp4\nNumberOfEntries=1\n");
        QTest::newRow("hls") << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                                           "#EXTINF:2.0,\n{target}/x.ts\n#EXT-X-ENDLIST\n");
        QTest::newRow("edit list") << QByteArray("# mpv EDL v0\n{target}/x.mp4\n");
    }

    void uploadNamingAnotherAddressIsNotFollowed()
    {
        QFETCH(QByteArray, bytes);
        ScriptedServer listener;
        bytes.replace("{target}", listener.origin().toUtf8());
        const QString path = QStringLiteral("/user_uploads/")
            + UploadStore::of(*m_organization->server)
                  .addAttachment(m_organization->demoUser->id, QStringLiteral("clip.mp4"), bytes, {}, "video/mp4")
                  .pathId;

        MpvPlayer player;
        MediaViews views(m_fetcher, {}, nullptr);
        views.openVideo(&player, path, false);
        QTRY_COMPARE_WITH_TIMEOUT(player.status(), MpvPlayer::Status::Failed, 15000);
        QVERIFY(!player.errorString().isEmpty());
        QCOMPARE(listener.connections(), 0);

        // The organization's own file was asked for with the credentials,
        // whole (the probe, then the player).
        const QList<DevServer::LoggedRequest> asked = m_organization->server->requestsTo(path);
        QVERIFY(asked.size() >= 2);
        QVERIFY(asked.constLast().header("Authorization").startsWith("Basic "));
        QCOMPARE(asked.constLast().header("Accept"), QByteArray("application/json, text/javascript, */*; q=0.01"));
    }
};

QTEST_GUILESS_MAIN(TstPlayerReferences)
#include "tst_player_references.moc"
